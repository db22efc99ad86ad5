/*
 * Paints interface sprites texel by texel from signed distances and packs them into the shared
 * interface atlas. Each maker scales its sizes to texels, works out the image size and hands Bake
 * a function that gives the colour at a texel centre. Boxes and discs go through PaintShape, which
 * stacks shadow, body and outline from one distance function; glows, gradients and strokes compute
 * their colour directly. Bake returns null when the atlas has no slot for the size, so callers
 * must check the result. RegisterUiSprites runs the makers with fixed styles and stores the
 * sprites by name.
 */
#include "engine/widgets/ui_sprites.h"

#include "engine/base/log.h"
#include "engine/scene/asset.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vt {

namespace {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba Of(const Color& c, float alpha = 1) { return {c.r, c.g, c.b, c.a * alpha}; }
// Alpha is left alone, so a shaded colour gets darker without getting more transparent.
Rgba Shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// `top` painted over `bottom` (colours not premultiplied).
Rgba Over(const Rgba& top, const Rgba& bottom) {
  const float a = top.a + bottom.a * (1 - top.a);
  // Two fully transparent colours would make the division below 0 / 0.
  if (a <= 0) return {};
  // Each colour counts by its visible share: white at alpha 0.5 over opaque black gives a = 1 and
  // (1 * 0.5 + 0) / 1 = 0.5.
  const auto ch = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}
// Goes from 0 at edge0 to 1 at edge1 with flat ends. The edges must differ, since their difference
// is the divisor.
float Smooth(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
// Signed distance to a rounded box centred at the origin (negative inside).
float RoundedBoxDistance(Vec2 p, Vec2 half, float radius) {
  // q is measured from the box shrunk by the radius, which is what rounds the corners. With half
  // (10, 10) and radius 4, the point (13, 0) gives q = (7, -6), so the result is 7 + 0 - 4 = 3
  // texels outside.
  const Vec2 q = glm::abs(p) - (half - Vec2(radius));
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  // h is clamped to the segment, so beyond an end the distance is to the end point and strokes get
  // round caps. The points a and b must differ, or the divisor is 0.
  const float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h);
}

// Paints w x h texels with `paint(x, y)` (texel centres, y down) and packs them.
std::shared_ptr<Sprite> Bake(int w, int h, Vec4 border, float texelsPerUnit, std::string name,
                             const std::function<Rgba(float, float)>& paint) {
  w = std::clamp(w, 1, 1000);
  h = std::clamp(h, 1, 1000);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba c = paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      std::uint8_t* px = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      px[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
      px[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
      px[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
      px[3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
    }
  AtlasPacker::Slot slot;
  // The name is still needed for the log line, so it is moved into the sprite only after this
  // check.
  if (!InterfaceAtlas().Allocate(w, h, slot)) {
    Log("ui: sprite \"" + name + "\" is too large for the sprite atlas");
    return nullptr;
  }
  InterfaceAtlas().WriteRgba(slot, w, h, pixels.data(), w * 4);
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  // The sprite has no texture of its own: it points at the atlas page, and rect picks out its slot
  // there in texels.
  s->texture = InterfaceAtlas().pages()[static_cast<std::size_t>(slot.page)];
  s->rect = {static_cast<float>(slot.x), static_cast<float>(slot.y), static_cast<float>(w), static_cast<float>(h)};
  s->border = border;
  // Grows with the texel density, so baking the same shape at 2 texels per unit instead of 1
  // doubles both the texels and this value and leaves the nominal size unchanged.
  s->pixelsPerUnit = 100 * texelsPerUnit;
  return s;
}

// Shadow, body (gradient, lip, sheen) and outline of a shape given by its signed distance,
// all in texels; `t` is 0 at the body's top and 1 at its bottom.
struct ShapeLook {
  Rgba fillTop, fillBottom, outline, shadow;
  // lipShade and sheen are plain factors; the other values here are texels, already multiplied by
  // the style's texelsPerUnit.
  float outlineWidth, lipHeight, lipShade, sheen, shadowOffset, shadowBlur, bodyTop, bodyHeight;
};
// Calls `distance` with a vertical shift of the shape, once for the shadow and once with 0 for the
// body, so both layers share one outline.
Rgba PaintShape(const ShapeLook& k, float y, const std::function<float(float dy)>& distance) {
  Rgba out;
  if (k.shadow.a > 0 && (k.shadowOffset > 0 || k.shadowBlur > 0)) {
    const float ds = distance(-k.shadowOffset);
    // The floor keeps the two edges given to Smooth apart when the blur is 0, and still softens
    // the shadow's edge over one texel.
    const float blur = std::max(0.5f, k.shadowBlur);
    out = Of({k.shadow.r, k.shadow.g, k.shadow.b, 1}, k.shadow.a * (1 - Smooth(-blur, blur, ds)));
  }
  const float d = distance(0);
  // Antialiases the edge over one texel: d = -0.5 is fully covered, 0 is half covered and 0.5 is
  // empty.
  const float cover = Clamp01(0.5f - d);
  if (cover <= 0) return out;
  const float t = Clamp01((y - k.bodyTop) / std::max(1.0f, k.bodyHeight));
  Rgba body = Mix(k.fillTop, k.fillBottom, t);
  if (k.lipHeight > 0) {
    // The lip is cut by height, not by distance. With bodyTop 20, bodyHeight 100 and lipHeight 10
    // it starts at 110: the row centred at 109.5 gets 0 and the one at 110.5 gets 1.
    const float lip = Clamp01(y - (k.bodyTop + k.bodyHeight - k.lipHeight) + 0.5f);
    body = Mix(body, Shade(body, k.lipShade), lip);
  }
  if (k.sheen > 0 && t < 0.5f) {
    // Keeps the sheen off the outline: it starts 2 texels inside the outline's inner edge and
    // reaches full weight one texel further in.
    const float inner = Clamp01(-d - k.outlineWidth - 2);
    body = Mix(body, Rgba{1, 1, 1, body.a}, k.sheen * (1 - t * 2) * inner);
  }
  // The outline lies inside the shape's edge, so it does not enlarge the body. At width 8 the
  // weight is 0 at d = -8.5, half at -8 and 1 from -7.5 outwards. It comes after the lip and the
  // sheen so that it covers both.
  if (k.outlineWidth > 0) body = Mix(body, k.outline, Clamp01(d + k.outlineWidth + 0.5f));
  // Coverage is applied last, so the outline's outer edge is antialiased along with the fill.
  body.a *= cover;
  return Over(body, out);
}

}  // namespace

std::shared_ptr<Sprite> MakeRoundedBox(const RoundedBoxStyle& s, std::string name) {
  const float k = std::max(0.25f, s.texelsPerUnit);
  const Vec2 body = glm::max(s.size, Vec2(1)) * k;
  // A radius above half the shorter side would turn the inner box inside out. "ui/pill" sits
  // exactly at the limit: its body is 160 x 112 texels and its radius 56, which makes the ends
  // half circles.
  const float radius = std::clamp(s.radius * k, 0.0f, std::min(body.x, body.y) * 0.5f);
  // The same margin goes on all four sides, which keeps the body centred. For "ui/button" it is 3
  // * 2 + 5 * 2 + 1 = 17 texels, so the image is 192 + 34 = 226 wide and 144 + 34 = 178 high.
  const float pad = std::ceil(s.shadowBlur * k + s.shadowOffset * k + 1);
  const int w = static_cast<int>(std::ceil(body.x + 2 * pad));
  const int h = static_cast<int>(std::ceil(body.y + 2 * pad));
  const Vec2 centre{w * 0.5f, h * 0.5f};
  const ShapeLook look{Of(s.fillTop), Of(s.fillBottom), Of(s.outlineColor), Of(s.shadowColor),
                       s.outlineWidth * k, s.lipHeight * k, s.lipShade, s.sheen, s.shadowOffset * k,
                       s.shadowBlur * k, centre.y - body.y * 0.5f, body.y};
  // Corners keep the radius, the lip and the shadow; the middle stretches.
  const float side = std::ceil(pad + radius + 1);
  // The bottom border must hold the taller of the corner and the lip, or the lip would stretch
  // with the middle.
  const float bottom = std::ceil(pad + std::max(radius, s.lipHeight * k) + 1);
  const Vec4 border{side, bottom, side, side};
  return Bake(w, h, border, k, std::move(name), [&](float x, float y) {
    return PaintShape(look, y, [&](float dy) { return RoundedBoxDistance({x - centre.x, y - centre.y - dy}, body * 0.5f, radius); });
  });
}

std::shared_ptr<Sprite> MakeDisc(const DiscStyle& s, std::string name) {
  const float k = std::max(0.25f, s.texelsPerUnit);
  const float radius = std::max(1.0f, s.radius * k);
  const float pad = std::ceil(s.shadowBlur * k + s.shadowOffset * k + 1);
  const int size = static_cast<int>(std::ceil(2 * (radius + pad)));
  const Vec2 centre{size * 0.5f, size * 0.5f};
  const float ring = s.ringWidth * k;
  // The fill is given twice for a flat body, and the 0 after lipShade is the sheen, which discs do
  // not have.
  const ShapeLook look{Of(s.fill), Of(s.fill), Of(s.outlineColor), Of(s.shadowColor),
                       s.outlineWidth * k, s.lipHeight * k, s.lipShade, 0, s.shadowOffset * k,
                       s.shadowBlur * k, centre.y - radius, 2 * radius};
  return Bake(size, size, Vec4(0), k, std::move(name), [&](float x, float y) {
    return PaintShape(look, y, [&](float dy) {
      const float d = glm::length(Vec2{x - centre.x, y - centre.y - dy}) - radius;
      // Cuts the hole by turning the distance positive there. For "ui/ring" (radius 64, ring 12
      // texels) the centre has d = -64 and gives 52, outside; 58 texels out, d = -6 gives -6, the
      // middle of the band.
      return ring > 0 ? std::max(d, -(d + ring)) : d;
    });
  });
}

std::shared_ptr<Sprite> MakeGlow(float radius, Color color, std::string name, float texelsPerUnit) {
  const float r = std::max(1.0f, radius * texelsPerUnit);
  const int size = static_cast<int>(std::ceil(2 * r));
  return Bake(size, size, Vec4(0), texelsPerUnit, std::move(name), [&](float x, float y) {
    const float t = Clamp01(glm::length(Vec2{x - size * 0.5f, y - size * 0.5f}) / r);
    const float a = (1 - t) * (1 - t);
    // The squared falloff leaves a quarter of the alpha at half the radius; the Smooth factor then
    // eases the last 15 percent down to 0.
    return Of(color, a * (1 - Smooth(0.85f, 1.0f, t)));
  });
}

std::shared_ptr<Sprite> MakeRadialGradient(float size, Color inner, Color outer, std::string name, float texelsPerUnit) {
  const int n = static_cast<int>(std::ceil(std::max(2.0f, size * texelsPerUnit)));
  const float half = n * 0.5f;
  return Bake(n, n, Vec4(0), texelsPerUnit, std::move(name), [&](float x, float y) {
    // Dividing by the half diagonal puts t = 1 at the corners; the middle of a side reaches only
    // about 0.71.
    const float t = Clamp01(glm::length(Vec2{x - half, y - half}) / (half * 1.41421356f));
    return Mix(Of(inner), Of(outer), Smooth(0, 1, t));
  });
}

std::shared_ptr<Sprite> MakeCheckMark(float size, Color color, float strokeWidth, std::string name, float texelsPerUnit) {
  const int n = static_cast<int>(std::ceil(std::max(4.0f, size * texelsPerUnit)));
  const float half = strokeWidth * texelsPerUnit * 0.5f;
  // Corner points as fractions of the side, with y down: a short stroke falls from a to b and a
  // long one rises to c.
  const Vec2 a{n * 0.16f, n * 0.54f}, b{n * 0.40f, n * 0.78f}, c{n * 0.84f, n * 0.24f};
  return Bake(n, n, Vec4(0), texelsPerUnit, std::move(name), [&](float x, float y) {
    const float d = std::min(SegmentDistance({x, y}, a, b), SegmentDistance({x, y}, b, c)) - half;
    return Of(color, Clamp01(0.5f - d));
  });
}

std::shared_ptr<Sprite> MakeArrow(float size, Color color, float strokeWidth, std::string name, float texelsPerUnit) {
  const int n = static_cast<int>(std::ceil(std::max(4.0f, size * texelsPerUnit)));
  const float half = strokeWidth * texelsPerUnit * 0.5f;
  const Vec2 tip{n * 0.18f, n * 0.5f}, tail{n * 0.84f, n * 0.5f}, up{n * 0.46f, n * 0.22f}, down{n * 0.46f, n * 0.78f};
  return Bake(n, n, Vec4(0), texelsPerUnit, std::move(name), [&](float x, float y) {
    const Vec2 p{x, y};
    // The smallest of the three distances joins shaft and barbs into one shape, so overlaps are
    // not painted twice.
    const float d = std::min({SegmentDistance(p, tip, tail), SegmentDistance(p, tip, up), SegmentDistance(p, tip, down)}) - half;
    return Of(color, Clamp01(0.5f - d));
  });
}

void RegisterUiSprites() {
  // This one name stands for the whole set: while it is registered, nothing is baked again.
  if (Assets<Sprite>::All().count("ui/button")) return;
  // The plain-colour block first, so that it shares the first page with what follows.
  const Texture* white = nullptr;
  Rect whiteUv;
  SolidWhite(white, whiteUv);
  // Skips sprites that Bake could not place, so a null is not registered.
  const auto put = [](std::shared_ptr<Sprite> s) {
    if (s) Assets<Sprite>::Put(s->name, s);
  };
  const Color dark{0.13f, 0.12f, 0.2f, 1};

  put(MakeRoundedBox({.size = {8, 8}, .radius = 0, .texelsPerUnit = 1}, "ui/white"));
  put(MakeRoundedBox({.size = {64, 64}, .radius = 12}, "ui/box"));
  put(MakeRoundedBox({.size = {80, 80},
                      .radius = 28,
                      .fillBottom = {0.9f, 0.91f, 0.95f, 1},
                      .outlineWidth = 3,
                      .outlineColor = dark,
                      .shadowOffset = 6,
                      .shadowBlur = 10,
                      .shadowColor = {0, 0, 0, 0.3f}},
                     "ui/panel"));
  put(MakeRoundedBox({.size = {96, 72},
                      .radius = 24,
                      .fillBottom = {0.84f, 0.84f, 0.84f, 1},
                      .outlineWidth = 4,
                      .outlineColor = dark,
                      .lipHeight = 9,
                      .sheen = 0.35f,
                      .shadowOffset = 5,
                      .shadowBlur = 3,
                      .shadowColor = {0, 0, 0, 0.4f}},
                     "ui/button"));
  put(MakeRoundedBox({.size = {80, 56},
                      .radius = 28,
                      .fillBottom = {0.86f, 0.86f, 0.86f, 1},
                      .outlineWidth = 3,
                      .outlineColor = dark,
                      .lipHeight = 6,
                      .sheen = 0.3f,
                      .shadowOffset = 4,
                      .shadowBlur = 2},
                     "ui/pill"));
  put(MakeDisc({.radius = 32}, "ui/circle"));
  put(MakeDisc({.radius = 32, .ringWidth = 6}, "ui/ring"));
  put(MakeDisc({.radius = 40,
                .outlineWidth = 4,
                .outlineColor = dark,
                .lipHeight = 8,
                .shadowOffset = 5,
                .shadowBlur = 3,
                .shadowColor = {0, 0, 0, 0.4f}},
               "ui/circle_button"));
  put(MakeGlow(64, {1, 1, 1, 1}, "ui/glow"));
  put(MakeRadialGradient(128, {1, 1, 1, 1}, {0.45f, 0.45f, 0.5f, 1}, "ui/radial"));
  // With both fills transparent, Over returns the shadow layer alone.
  put(MakeRoundedBox({.size = {64, 64},
                      .radius = 16,
                      .fillTop = {0, 0, 0, 0},
                      .fillBottom = {0, 0, 0, 0},
                      .shadowOffset = 0,
                      .shadowBlur = 12,
                      .shadowColor = {0, 0, 0, 0.5f}},
                     "ui/shadow"));
  put(MakeCheckMark(48, {1, 1, 1, 1}, 9, "ui/check"));
  put(MakeArrow(48, {1, 1, 1, 1}, 8, "ui/arrow"));
}

}  // namespace vt
