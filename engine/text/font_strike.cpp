/*
 * Measures characters and clusters of one SDL_ttf font at one size, and renders them into the
 * interface atlas when they are to be drawn. Glyph and Cluster go through GlyphEntry and
 * ClusterEntry, which measure on first use and cache the piece; the Rasterized variants fetch the
 * same piece and have Rasterize fill in its image once. Kerning has a cache of its own. Text
 * passes through shared scratch buffers, so a strike is not for use from several threads at once.
 */
#include "engine/text/font_strike.h"

#include "engine/text/utf8.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace vt {

FontStrike::FontStrike(TTF_Font* font, int pixelSize, int outline)
    : font_(font), pixelSize_(pixelSize), outline_(outline) {
  ascent_ = TTF_FontAscent(font_);
  descent_ = TTF_FontDescent(font_);
  lineSkip_ = TTF_FontLineSkip(font_);
}

FontStrike::~FontStrike() { TTF_CloseFont(font_); }

bool FontStrike::Provides(char32_t c) const { return TTF_GlyphIsProvided32(font_, c) != 0; }

// SDL_ttf wants a terminated string, which a string_view does not promise. The pointer holds only
// until the next call, since the buffer is reused.
const char* FontStrike::Terminated(std::string_view utf8) {
  scratchText_.assign(utf8.data(), utf8.size());
  return scratchText_.c_str();
}

void FontStrike::MeasureText(std::string_view utf8, GlyphPiece& piece) {
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, Terminated(utf8), &w, &h) != 0) w = 0;
  // The measured width includes the outline on both sides, but the pen moves as for plain text: 50
  // pixels with outline 2 advance by 46. Failed measuring leaves an advance of 0.
  piece.advance = std::max(0, w - 2 * outline_);
  piece.originX = -outline_;
  piece.originY = -outline_;
}

const GlyphPiece& FontStrike::Glyph(char32_t c) { return GlyphEntry(c); }

const GlyphPiece& FontStrike::Cluster(std::string_view utf8) { return ClusterEntry(utf8); }

GlyphPiece& FontStrike::GlyphEntry(char32_t c) {
  auto [it, fresh] = glyphs_.try_emplace(c);
  if (fresh) {
    GlyphPiece& p = it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &advance) == 0) {
      p.advance = advance;
      // A glyph reaching left of the pen starts its image there: minx -3 with outline 2 gives -5,
      // while minx 1 gives -2.
      p.originX = std::min(0, minx) - outline_;
      p.originY = -outline_;
    }
  }
  return it->second;
}

GlyphPiece& FontStrike::ClusterEntry(std::string_view utf8) {
  // The transparent hash lets a hit be found without building a string. Rehashing an unordered_map
  // does not move its elements, so references already handed out stay valid.
  auto it = clusters_.find(utf8);
  if (it == clusters_.end()) {
    it = clusters_.emplace(std::string(utf8), GlyphPiece{}).first;
    MeasureText(utf8, it->second);
  }
  return it->second;
}

const GlyphPiece& FontStrike::RasterizedGlyph(char32_t c) {
  GlyphPiece& p = GlyphEntry(c);
  if (!p.rasterized) {
    std::string utf8;
    AppendUtf8(utf8, c);
    Rasterize(utf8, p);
  }
  return p;
}

const GlyphPiece& FontStrike::RasterizedCluster(std::string_view utf8) {
  GlyphPiece& p = ClusterEntry(utf8);
  if (!p.rasterized) Rasterize(utf8, p);
  return p;
}

void FontStrike::Rasterize(std::string_view utf8, GlyphPiece& piece) {
  // Set before any work, so blanks and failed renders are not tried again at every draw; their
  // slot keeps page -1.
  piece.rasterized = true;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, Terminated(utf8), SDL_Color{255, 255, 255, 255});
  if (!surface) return;
  // Blended output is 32-bit ARGB; only the coverage in the top byte is kept.
  const auto alphaAt = [&](int x, int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                             static_cast<std::size_t>(y) * surface->pitch);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  SDL_LockSurface(surface);
  // The bounds start inside out. If no pixel has coverage x1 stays -1 and nothing is allocated;
  // ink in columns 3 to 7 gives a width of 5.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      if (alphaAt(x, y) != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 >= x0) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    AtlasPacker::Slot slot;
    if (InterfaceAtlas().Allocate(w, h, slot)) {
      scratchAlpha_.resize(static_cast<std::size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) scratchAlpha_[static_cast<std::size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
      InterfaceAtlas().WriteAlpha(slot, w, h, scratchAlpha_.data(), w);
      piece.slot = slot;
      piece.inkX = x0;
      piece.inkY = y0;
      piece.inkW = w;
      piece.inkH = h;
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
}

int FontStrike::Kerning(char32_t left, char32_t right) {
  const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
  // The 0 is stored before measuring, so a pair that fails below stays at 0 and is not measured
  // again. The key keeps left and right apart, as AV and VA may differ.
  auto [it, fresh] = kerning_.try_emplace(key, 0);
  if (!fresh) return it->second;
  // SDL_ttf keeps its kerning inside HarfBuzz; it shows as the difference between the pair's
  // shaped width and the two glyphs' own extents.
  int aMinX = 0, aMaxX = 0, bMinX = 0, bMaxX = 0, miny = 0, maxy = 0, aAdv = 0, bAdv = 0;
  if (TTF_GlyphMetrics32(font_, left, &aMinX, &aMaxX, &miny, &maxy, &aAdv) != 0 ||
      TTF_GlyphMetrics32(font_, right, &bMinX, &bMaxX, &miny, &maxy, &bAdv) != 0)
    return 0;
  std::string pair;
  AppendUtf8(pair, left);
  AppendUtf8(pair, right);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, pair.c_str(), &w, &h) != 0) return 0;
  // The pair's width runs from the left glyph's overhang to the right glyph's end, so taking both
  // extents away leaves the kerning. Width 37 with advances 20 and 19 and no overhangs gives -2.
  const int kern = w - aAdv - std::max(bAdv, bMaxX) + std::min(0, aMinX);
  // Bounds the result in case shaping did more than kern, as with a ligature. At 24 pixels the
  // limits are -8 and 3; below 8 pixels nothing is pushed apart.
  it->second = std::clamp(kern, -pixelSize_ / 3, pixelSize_ / 8);
  return it->second;
}

}  // namespace vt
