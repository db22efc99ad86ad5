/*
 * Turns a string into positioned glyph quads in stages that share atoms_, a list of characters and
 * shaped runs in source order. Layout drives them: Itemize cuts the text into atoms with face,
 * colour, break points and bidi levels; Measure fills in the advances at one pixel size and has
 * BreakLines cut the atoms into spans_; Place puts each line into visual order and emits its
 * glyphs. Itemize does not depend on the pixel size, so best fit can repeat Measure alone. Atoms
 * hold byte offsets, so Measure and Place must get the same text that Itemize saw.
 */
#include "engine/text/text_layout.h"

#include "engine/text/font.h"
#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"

#include <algorithm>
#include <cmath>

namespace vt {

// The enum runs row by row, three anchors to a row, so the remainder is the column and the
// quotient the row: kMiddleRight is 5, giving 2 * 0.5 = 1 across and 1 * 0.5 = 0.5 down.
// Reordering the enum breaks this.
Vec2 AnchorFraction(TextAnchor anchor) {
  const int i = static_cast<int>(anchor);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

namespace {

bool IsNeutral(BidiClass c) { return c == BidiClass::kWS || c == BidiClass::kON; }
// Itemize drops these without an atom or a missing-glyph count. It must handle '\n' before asking,
// since a newline also counts as a control here; a tab passes through.
bool IsControl(char32_t c) {
  return (c < 0x20 && c != '\t') || c == 0x7F || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF;
}

}  // namespace

void TextLayout::Itemize(std::string_view text, const TextStyle& style) {
  atoms_.clear();
  palette.clear();
  colorIndexStack_.clear();
  missingGlyphs = 0;
  Font& font = *style.font;
  const int faces = font.faceCount();
  std::int16_t color = -1;

  for (std::size_t i = 0; i < text.size();) {
    if (style.richText && text[i] == '<') {
      RichTag tag;
      // A closing tag with nothing open fails this test and falls through, so its '<' is decoded
      // as an ordinary character.
      if (ParseRichTag(text, i, tag) && (tag.kind == RichTag::Kind::kOpenColor || !colorIndexStack_.empty())) {
        if (tag.kind == RichTag::Kind::kOpenColor) {
          // The stack keeps the colour to return to, not the new one. With red opened and then
          // blue, it holds -1, 0; closing blue restores index 0 and closing red restores -1.
          colorIndexStack_.push_back(color);
          palette.push_back(tag.color);
          color = static_cast<std::int16_t>(palette.size() - 1);
        } else {
          color = colorIndexStack_.back();
          colorIndexStack_.pop_back();
        }
        i += tag.length;
        continue;
      }
    }
    const auto start = static_cast<std::uint32_t>(i);
    const char32_t c = DecodeUtf8(text, i);
    const auto end = static_cast<std::uint32_t>(i);
    if (c == '\n') {
      Atom a;
      a.byteStart = start;
      a.byteEnd = end;
      a.newline = true;
      a.cls = BidiClass::kWS;
      atoms_.push_back(a);
      continue;
    }
    if (IsControl(c)) continue;
    // An atom is one unbroken byte range, so the merges below require prev->byteEnd == start;
    // otherwise a tag or dropped control between the two would end up inside the shaped bytes. A
    // newline gives no prev, so nothing joins across paragraphs.
    Atom* prev = atoms_.empty() || atoms_.back().newline ? nullptr : &atoms_.back();
    // Marks and joiners are shaped with the character they follow.
    if (AttachesToPrevious(c) && prev && !prev->space && prev->color == color && prev->byteEnd == start) {
      prev->byteEnd = end;
      // A zero ch makes Measure and Place shape the whole byte range as a cluster instead of
      // looking up one glyph.
      prev->ch = 0;
      continue;
    }
    const BidiClass cls = BidiClassOf(c);
    int face = font.FaceFor(c);
    // Spaces and punctuation stay in the face around them, so that a run keeps one look.
    if (prev && prev->face != face && cls != BidiClass::kL && cls != BidiClass::kR && prev->face >= 0) {
      if (font.FaceHas(prev->face, c)) face = prev->face;
    }
    const bool missing = face < 0;
    if (missing) {
      ++missingGlyphs;
      // Face 0 keeps the index usable for the strike lookups later on.
      face = 0;
    }
    // Letters of a joining script are shaped as whole words.
    if (cls == BidiClass::kR && prev && prev->cls == BidiClass::kR && prev->face == face && prev->color == color &&
        prev->byteEnd == start && face < faces && IsJoiningScript(font.desc().faces[face].script)) {
      prev->byteEnd = end;
      prev->ch = 0;
      continue;
    }
    Atom a;
    a.byteStart = start;
    a.byteEnd = end;
    a.ch = c;
    a.face = static_cast<std::int16_t>(face);
    a.color = color;
    a.cls = cls;
    a.space = IsBreakingSpace(c);
    atoms_.push_back(a);
  }

  // Break opportunities, judged on the characters each side.
  for (std::size_t k = 1; k < atoms_.size(); ++k) {
    Atom& a = atoms_[k];
    const Atom& p = atoms_[k - 1];
    // Spaces never start a line; they hang at the end of the one before, where BreakLines leaves
    // them out of the width.
    if (a.newline || a.space || p.newline) continue;
    // Shaped runs (ch 0) break only where their neighbours allow.
    const char32_t pc = p.ch;
    const char32_t ac = a.ch;
    // The two prohibitions come before the permissions, so they win even after a space.
    if (ac && ForbidsBreakBefore(ac)) continue;
    if (pc && ForbidsBreakAfter(pc)) continue;
    if (p.space) a.breakBefore = true;
    else if (pc == '-' && a.cls == BidiClass::kL) a.breakBefore = true;
    else if ((pc && IsCjk(pc)) || (ac && IsCjk(ac))) a.breakBefore = true;
  }

  // Directions, paragraph by paragraph.
  const int base = font.rightToLeft() ? 1 : 0;
  std::uint32_t first = 0;
  // Goes one step past the last atom on purpose, to close the final paragraph, which has no
  // newline after it.
  for (std::uint32_t k = 0; k <= atoms_.size(); ++k) {
    if (k == atoms_.size() || atoms_[k].newline) {
      ResolveLevels(first, k, base);
      first = k + 1;
    }
  }
}

// A reduced form of the Unicode bidirectional algorithm: weak types around numbers (W4-W7),
// neutrals between strong types (N1, N2, numbers counting as right to left) and levels (I1,
// I2). Embeddings and isolates do not occur in the game's text.
void TextLayout::ResolveLevels(std::uint32_t first, std::uint32_t end, int baseLevel) {
  // The passes below rewrite the atoms' classes in place and each builds on the one before, so
  // their order matters. An empty paragraph has nothing to resolve.
  if (first >= end) return;
  auto cls = [&](std::uint32_t k) -> BidiClass& { return atoms_[k].cls; };
  bool anyRtl = baseLevel == 1;
  for (std::uint32_t k = first; k < end; ++k) anyRtl = anyRtl || cls(k) == BidiClass::kR;
  if (!anyRtl) {
    for (std::uint32_t k = first; k < end; ++k) atoms_[k].level = 0;
    return;
  }
  // A single separator between two numbers joins them: kEN kCS kEN becomes three kEN. Two
  // separators in a row stay as they are and turn neutral further down.
  for (std::uint32_t k = first + 1; k + 1 < end; ++k)
    if ((cls(k) == BidiClass::kES || cls(k) == BidiClass::kCS) && cls(k - 1) == BidiClass::kEN &&
        cls(k + 1) == BidiClass::kEN)
      cls(k) = BidiClass::kEN;
  for (std::uint32_t k = first; k < end; ++k) {
    if (cls(k) != BidiClass::kET) continue;
    std::uint32_t runEnd = k;
    while (runEnd < end && cls(runEnd) == BidiClass::kET) ++runEnd;
    const bool nearNumber = (k > first && cls(k - 1) == BidiClass::kEN) || (runEnd < end && cls(runEnd) == BidiClass::kEN);
    for (std::uint32_t j = k; j < runEnd; ++j) cls(j) = nearNumber ? BidiClass::kEN : BidiClass::kON;
    // The loop's own increment then lands on runEnd, the first atom after the run.
    k = runEnd - 1;
  }
  // Holds the last strong direction seen, starting from the paragraph's. A number after
  // left-to-right text becomes kL and flows with it; after right-to-left text it stays kEN to get
  // its own level.
  BidiClass strong = baseLevel ? BidiClass::kR : BidiClass::kL;
  for (std::uint32_t k = first; k < end; ++k) {
    BidiClass& c = cls(k);
    if (c == BidiClass::kES || c == BidiClass::kCS || c == BidiClass::kET) c = BidiClass::kON;
    if (c == BidiClass::kL || c == BidiClass::kR) strong = c;
    else if (c == BidiClass::kEN && strong == BidiClass::kL) c = BidiClass::kL;
  }
  const BidiClass baseDir = baseLevel ? BidiClass::kR : BidiClass::kL;
  for (std::uint32_t k = first; k < end; ++k) {
    if (!IsNeutral(cls(k))) continue;
    std::uint32_t runEnd = k;
    while (runEnd < end && IsNeutral(cls(runEnd))) ++runEnd;
    // Numbers count as right to left here, so a space between kR and kEN resolves to kR. Between
    // kL and kR the sides differ and the paragraph direction decides.
    const auto side = [&](BidiClass c) { return c == BidiClass::kEN ? BidiClass::kR : c; };
    const BidiClass before = k > first ? side(cls(k - 1)) : baseDir;
    const BidiClass after = runEnd < end ? side(cls(runEnd)) : baseDir;
    const BidiClass resolved = before == after ? before : baseDir;
    for (std::uint32_t j = k; j < runEnd; ++j) cls(j) = resolved;
    k = runEnd - 1;
  }
  for (std::uint32_t k = first; k < end; ++k) {
    // Right-to-left letters sit at level 1; numbers, and left-to-right letters inside a
    // right-to-left paragraph, at 2; so both read correctly after the reversals.
    const BidiClass c = cls(k);
    const int level = c == BidiClass::kR ? 1 : c == BidiClass::kEN || baseLevel == 1 ? 2 : 0;
    atoms_[k].level = static_cast<std::uint8_t>(level);
  }
}

// Needs the atoms from Itemize and may be called repeatedly with different sizes, each call
// replacing the advances, spans and size. It returns false before changing any of them when the
// primary face has no strike at px.
bool TextLayout::Measure(std::string_view text, const TextStyle& style, int px, Vec2 box) {
  Font& font = *style.font;
  FontStrike* primary = font.Strike(0, px);
  if (!primary) return false;
  ascent_ = primary->ascent();
  descent_ = primary->descent();
  lineAdvance_ = std::max(1, static_cast<int>(std::lround(primary->lineSkip() * style.lineSpacing)));
  for (std::size_t k = 0; k < atoms_.size(); ++k) {
    Atom& a = atoms_[k];
    a.advance = 0;
    if (a.newline) continue;
    FontStrike* s = font.Strike(a.face, px);
    if (!s) continue;
    a.advance = a.ch ? s->Glyph(a.ch).advance : s->Cluster(text.substr(a.byteStart, a.byteEnd - a.byteStart)).advance;
    // Kerning goes into the left atom's advance, so line widths and the pen only have to add
    // advances. Newlines and shaped runs have ch 0 and are never kerned.
    if (k + 1 < atoms_.size()) {
      const Atom& b = atoms_[k + 1];
      if (a.ch && b.ch && a.face == b.face && a.cls == BidiClass::kL && b.cls == BidiClass::kL && !a.space && !b.space)
        a.advance += s->Kerning(a.ch, b.ch);
    }
  }
  BreakLines(box, style.wrap);
  int widest = 0;
  for (const LineSpan& l : spans_) widest = std::max(widest, l.width);
  // The last line counts with its ascent and descent rather than a full advance: three lines with
  // advance 20, ascent 15 and descent -4 are 2 * 20 + 15 + 4 = 59 high.
  const int height = spans_.empty() ? 0 : static_cast<int>(spans_.size() - 1) * lineAdvance_ + ascent_ - descent_;
  size = {static_cast<float>(widest), static_cast<float>(height)};
  return true;
}

void TextLayout::BreakLines(Vec2 box, bool wrap) {
  spans_.clear();
  const auto n = static_cast<std::uint32_t>(atoms_.size());
  if (n == 0) return;
  // Without wrapping no width exceeds the limit, so only newlines end a line.
  const float maxWidth = wrap ? box.x : INFINITY;
  std::uint32_t start = 0;
  int width = 0;  // up to and including the last atom taken
  std::uint32_t inkEnd = 0;  // after the last atom that is not a space
  // Ends the span at the last ink, so trailing spaces add no width, and sums the advances afresh
  // because width includes them. A line without ink becomes an empty span but still takes up its
  // height.
  const auto close = [&](std::uint32_t end) {
    spans_.push_back({start, inkEnd > start ? std::min(inkEnd, end) : start, 0});
    LineSpan& l = spans_.back();
    for (std::uint32_t k = l.first; k < l.end; ++k) l.width += atoms_[k].advance;
  };
  for (std::uint32_t k = 0; k < n; ++k) {
    const Atom& a = atoms_[k];
    if (a.newline) {
      close(k);
      start = k + 1;
      width = 0;
      inkEnd = start;
      continue;
    }
    // A space never causes a wrap, and a line needs some ink first, so an atom wider than the box
    // still gets placed. With advances of 10 and a limit of 45, "ab cd" overflows at 'd' (40 +
    // 10); the cut goes back to 'c', leaving "ab" with width 20.
    if (!a.space && inkEnd > start && static_cast<float>(width + a.advance) > maxWidth) {
      // Back to the last place the line may end; a word longer than the line is cut where it
      // overflows.
      std::uint32_t cut = k;
      while (cut > start + 1 && !atoms_[cut].breakBefore) --cut;
      if (!atoms_[cut].breakBefore || cut <= start) cut = k;
      // inkEnd may already lie past the cut, so the end of the ink is searched again from there.
      std::uint32_t lastInk = cut;
      while (lastInk > start && atoms_[lastInk - 1].space) --lastInk;
      inkEnd = lastInk;
      close(cut);
      start = cut;
      width = 0;
      inkEnd = start;
      // Atoms from the cut up to k move to the new line, so its width and ink end are rebuilt
      // before k is added.
      for (std::uint32_t j = start; j < k; ++j) {
        width += atoms_[j].advance;
        if (!atoms_[j].space) inkEnd = j + 1;
      }
    }
    width += a.advance;
    if (!a.space) inkEnd = k + 1;
  }
  // Closes the last line; after a final newline this is an empty one, so "a\n" has two lines.
  close(n);
}

// Reads the advances, spans and size of the last Measure, which must have run at pixelSize.
// Results are appended to vectors that Layout has cleared.
void TextLayout::Place(std::string_view text, const TextStyle& style, Vec2 box, bool rasterize) {
  Font& font = *style.font;
  const Vec2 f = AnchorFraction(style.alignment);
  const float top = std::round((box.y - size.y) * f.y);
  bounds = {0, top, size.x, size.y};
  float left = INFINITY;
  const float atlasSize = static_cast<float>(InterfaceAtlas().pageSize());
  for (std::size_t li = 0; li < spans_.size(); ++li) {
    const LineSpan& span = spans_[li];
    LaidLine line;
    line.top = top + static_cast<float>(li) * lineAdvance_;
    line.baseline = line.top + ascent_;
    line.width = static_cast<float>(span.width);
    line.left = std::round((box.x - line.width) * f.x);
    left = std::min(left, line.left);
    lines.push_back(line);

    // Visual order: reverse every run at each level from the highest down to 1.
    order_.clear();
    int maxLevel = 0;
    for (std::uint32_t k = span.first; k < span.end; ++k) {
      order_.push_back(k);
      maxLevel = std::max<int>(maxLevel, atoms_[k].level);
    }
    // For levels 0 1 1 2 2, level 2 gives the order 0 1 2 4 3 and level 1 then gives 0 3 4 2 1:
    // the number is reversed twice and reads forward again. This works line by line, after
    // breaking, because breaks follow source order.
    for (int level = maxLevel; level >= 1; --level) {
      for (std::size_t i = 0; i < order_.size();) {
        if (atoms_[order_[i]].level < level) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j < order_.size() && atoms_[order_[j]].level >= level) ++j;
        std::reverse(order_.begin() + static_cast<std::ptrdiff_t>(i), order_.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
      }
    }
    if (!rasterize) continue;
    int pen = static_cast<int>(line.left);
    for (std::uint32_t k : order_) {
      const Atom& a = atoms_[k];
      const int x = pen;
      // The pen moves before any skip below, so spaces and pieces without a glyph keep their
      // width.
      pen += a.advance;
      if (a.space) continue;
      const bool mirrored = a.ch && (a.level & 1);
      const char32_t ch = mirrored ? MirrorOf(a.ch) : a.ch;
      const std::string_view bytes = text.substr(a.byteStart, a.byteEnd - a.byteStart);
      for (int pass = 0; pass < (style.outline > 0 ? 2 : 1); ++pass) {
        FontStrike* s = font.Strike(a.face, pixelSize, pass == 0 ? 0 : style.outline);
        // Both passes take the ascent from the plain strike, so the fill and its outline share one
        // baseline.
        FontStrike* plain = pass == 0 ? s : font.Strike(a.face, pixelSize);
        if (!s || !plain) continue;
        const GlyphPiece& p = ch ? s->RasterizedGlyph(ch) : s->RasterizedCluster(bytes);
        if (p.slot.page < 0) continue;
        LaidGlyph g;
        g.texture = InterfaceAtlas().page(p.slot.page);
        const float gx = static_cast<float>(x + p.originX + p.inkX);
        // The piece's cell starts one ascent above the baseline: with baseline 50, ascent 15,
        // originY 0 and inkY 3, the ink starts at 38.
        const float gy = line.baseline - static_cast<float>(plain->ascent() - p.originY - p.inkY);
        g.rect = {gx, gy, static_cast<float>(p.inkW), static_cast<float>(p.inkH)};
        g.uv = {p.slot.x / atlasSize, p.slot.y / atlasSize, p.inkW / atlasSize, p.inkH / atlasSize};
        g.colorIndex = a.color;
        g.sourceByte = a.byteStart;
        (pass == 0 ? glyphs : outlineGlyphs).push_back(g);
      }
    }
  }
  // Text made only of tags or controls has no lines, and left would still be infinite.
  if (!lines.empty()) bounds.x = left;
}

void TextLayout::Layout(std::string_view text, const TextStyle& style, Vec2 box, bool rasterize) {
  glyphs.clear();
  outlineGlyphs.clear();
  lines.clear();
  spans_.clear();
  size = {0, 0};
  bounds = {};
  pixelSize = style.pixelSize;
  // With an unusable font, every code point of the raw string counts as missing, tags included;
  // with no font at all the count stays 0.
  if (!style.font || text.empty() || !style.font->ok()) {
    atoms_.clear();
    missingGlyphs = 0;
    if (style.font && !text.empty()) {
      std::size_t i = 0;
      while (i < text.size()) {
        DecodeUtf8(text, i);
        ++missingGlyphs;
      }
    }
    return;
  }
  Itemize(text, style);
  if (style.bestFit) {
    // The largest size in range that fits; the smallest when none does.
    int lo = std::max(1, std::min(style.minPixelSize, style.maxPixelSize));
    int hi = std::max(lo, style.maxPixelSize);
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const bool measured = Measure(text, style, mid, box);
      // Half a pixel of slack lets whole-pixel text fit a fractional box, such as 100 in 99.6. A
      // size that cannot be measured counts as too large.
      if (measured && size.x <= box.x + 0.5f && size.y <= box.y + 0.5f) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    pixelSize = best;
  }
  // The last size tried by the search need not be the best one, so the advances and spans are made
  // again for the chosen size.
  if (!Measure(text, style, pixelSize, box)) return;
  Place(text, style, box, rasterize);
}

}  // namespace vt
