/*
 * Lays a string out in screen pixels and emits its glyphs as rectangles in the element's space.
 * Each draw resolves the font, builds a style at the current scale and lays out again only when
 * the text, style or box differs from the last one. Measuring, drawing and warming each have a
 * TextLayout of their own, so PreferredSize doesn't disturb what is drawn. WarmUp is the
 * exception: it works on the drawn layout to grow its buffers, then makes the cached box invalid.
 */
#include "engine/widgets/text.h"

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/gradient.h"
#include "engine/widgets/rect_transform.h"

#include <cmath>

namespace vt {

namespace {
// A box side that stands for no limit.
constexpr float kUnbounded = 1e6f;
// Never below one pixel: 0.3 units at scale 1 round to 0 and become 1, so a thin outline doesn't
// vanish.
int Pixels(float units, float scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

// The element's size in canvas units from its anchors and those of its parents; the canvas's
// own size at the root.
Vec2 UnitsSize(const SceneObject* o) {
  if (!o) return {0, 0};
  if (const auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRoot()) return canvas->size();
  const SceneObject* parent = o->transform().parent();
  const auto* r = o->GetComponent<RectTransform>();
  if (!r) return UnitsSize(parent);
  // Stretched anchors add a share of the parent: a span of 1 in a parent 400 wide with a sizeDelta
  // of -20 gives 380. With no span on either axis the walk up the parents is skipped.
  const Vec2 span = r->anchorMax - r->anchorMin;
  return r->sizeDelta + (span == Vec2(0, 0) ? Vec2(0, 0) : span * UnitsSize(parent));
}

}  // namespace

void Text::Reflect(FieldVisitor& v) {
  ReflectGraphic(v);
  v.Field("text", text);
  v.Field("font", font);
  v.Field("fontSize", fontSize);
  v.Field("alignment", alignment);
  v.Field("wrap", wrap);
  v.Field("bestFit", bestFit);
  v.Field("minSize", minSize);
  v.Field("maxSize", maxSize);
  v.Field("lineSpacing", lineSpacing);
  v.Field("richText", richText);
  v.Field("outlineWidth", outlineWidth);
  v.Field("outlineColor", outlineColor);
  v.Field("shadowOffset", shadowOffset);
  v.Field("shadowColor", shadowColor);
  v.Field("warmText", warmText);
}

Font* Text::ResolvedFont() const {
  static const std::string kDefault = Font::kDefaultName;  // looked up every frame: no new string each time
  Font* f = font ? font.get() : Assets<Font>::Find(kDefault).get();
  return f && f->ok() ? f : nullptr;
}

TextStyle Text::StyleAt(float scale, Font* f) const {
  TextStyle s;
  s.font = f;
  s.pixelSize = Pixels(fontSize, scale);
  s.alignment = alignment;
  s.wrap = wrap;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  s.outline = outlineWidth > 0 ? Pixels(outlineWidth, scale) : 0;
  s.bestFit = bestFit;
  s.minPixelSize = Pixels(minSize, scale);
  s.maxPixelSize = Pixels(maxSize, scale);
  return s;
}

// The text, style and box together are the key of the cached layout. Returns whether it had to lay
// out.
bool Text::Relayout(TextLayout& layout, std::string& laidText, TextStyle& laidStyle, Vec2& laidBox,
                    const TextStyle& style, Vec2 box, bool rasterize) {
  if (laidText == text && laidStyle == style && laidBox == box) return false;
  laidText = text;
  laidStyle = style;
  laidBox = box;
  layout.Layout(text, style, box, rasterize);
  return true;
}

Vec2 Text::PreferredSize(float scale, float width) {
  Font* f = ResolvedFont();
  if (!f || scale <= 0) return {0, 0};
  TextStyle style = StyleAt(scale, f);
  // Best fit would pick a size to suit the box, but the question here is what fontSize itself
  // needs. Nothing is rasterised, since this layout is only measured.
  style.bestFit = false;
  style.wrap = wrap && width > 0;
  const Vec2 box{style.wrap ? width * scale : kUnbounded, kUnbounded};
  Relayout(measure_, measuredText_, measuredStyle_, measuredBox_, style, box, false);
  return measure_.size / scale;
}

void Text::WarmUp(float scale, std::span<const std::string> samples) {
  Font* f = ResolvedFont();
  if (!f || scale <= 0) return;
  const TextStyle style = StyleAt(scale, f);
  const Vec2 box = glm::max(UnitsSize(gameObject()), Vec2(0, 0)) * scale;
  const auto lay = [&](const std::string& sample) {
    if (sample.empty()) return;
    // Goes straight to layout_, past the cache check, so that the buffers which grow are the ones
    // Emit uses.
    layout_.Layout(sample, style, box, true);
    laidText_.reserve(sample.size());
  };
  if (samples.empty()) lay(text);
  for (const std::string& sample : samples) lay(sample);
  // The next draw lays the text out again, for real.
  laidBox_ = {-1, -1};
  WarmCharacters(style);
}

void Text::WarmCharacters(const TextStyle& laid) {
  if (warmText.empty() || (warmed_ && warmedStyle_ == laid)) return;
  warmed_ = true;
  // Stores the style as it was passed in, not the unwrapped copy below; otherwise the comparison
  // above would fail on each draw for a wrapped or best-fit text.
  warmedStyle_ = laid;
  TextStyle style = laid;
  style.bestFit = false;
  style.wrap = false;
  warm_.Layout(warmText, style, {kUnbounded, kUnbounded}, true);
}

void Text::Emit(UiBuilder& b) {
  Font* f = ResolvedFont();
  if (!f) {
    if (!loggedNoFont_ && !text.empty()) Log("ui: text on \"" + gameObject()->Path() + "\" has no usable font");
    loggedNoFont_ = true;
    return;
  }
  const float scale = b.scale;
  const Rect& r = b.rect;
  Relayout(layout_, laidText_, laidStyle_, laidBox_, StyleAt(scale, f), {r.width * scale, r.height * scale}, true);
  WarmCharacters(laidStyle_);

  // Whole screen pixels keep glyphs sharp when the element is neither rotated nor scaled.
  Vec2 snap{0, 0};
  const Mat3& m = b.toScreen;
  // Screen y runs down while element y runs up, hence the expected -scale in the second diagonal
  // entry.
  if (m[0][1] == 0 && m[1][0] == 0 && std::abs(m[0][0] - scale) < 1e-4f && std::abs(m[1][1] + scale) < 1e-4f) {
    const Vec2 corner = Apply(m, {r.x, r.yMax()});
    // Moves the top left corner to a whole pixel. At scale 2 a corner at (10.6, 20.4) gives snap
    // (0.2, 0.2): x gains 0.4 pixels to reach 11, and y, which is flipped, loses 0.4 to reach 20.
    snap = {(std::round(corner.x) - corner.x) / scale, -(std::round(corner.y) - corner.y) / scale};
  }
  // Glyph rectangles are pixels from the box's top left with y down; this converts them to units
  // with y up, measured from the element's top edge.
  const auto local = [&](const LaidGlyph& g, Vec2 offset) {
    const float w = g.rect.width / scale, h = g.rect.height / scale;
    const float x = r.x + g.rect.x / scale + snap.x + offset.x;
    const float top = r.yMax() - g.rect.y / scale + snap.y + offset.y;
    return Rect{x, top - h, w, h};
  };
  const Color base = TintedColor();
  const auto faded = [&](Color c) {
    c.a *= base.a;
    return c;
  };

  const Gradient* gradient = b.gradient;
  // The gradient is put aside so that the shadow and outline keep their own colours, and is
  // restored before the glyphs themselves.
  b.gradient = nullptr;
  // With an outline the shadow is cast by the wider outlined shapes. Shadow, outline and glyphs
  // are added in that order, from back to front.
  const std::vector<LaidGlyph>& silhouette = layout_.outlineGlyphs.empty() ? layout_.glyphs : layout_.outlineGlyphs;
  if (shadowOffset != Vec2(0, 0) && shadowColor.a > 0)
    for (const LaidGlyph& g : silhouette) b.AddRect(g.texture, local(g, shadowOffset), g.uv, faded(shadowColor));
  for (const LaidGlyph& g : layout_.outlineGlyphs) b.AddRect(g.texture, local(g, {0, 0}), g.uv, faded(outlineColor));

  b.gradient = gradient;
  // The gradient covers the laid out block of text, not the whole element, so a short label in a
  // tall box still shows both colours.
  b.gradientTop = r.yMax() - layout_.bounds.y / scale;
  b.gradientBottom = b.gradientTop - layout_.bounds.height / scale;
  for (const LaidGlyph& g : layout_.glyphs) {
    // A negative index means no colour tag; a tagged run takes only the alpha from the text's
    // colour.
    const Color c = g.colorIndex < 0 ? base : faded(layout_.palette[static_cast<std::size_t>(g.colorIndex)]);
    b.AddRect(g.texture, local(g, {0, 0}), g.uv, c);
  }
}

}  // namespace vt
