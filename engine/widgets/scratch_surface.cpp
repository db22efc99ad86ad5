/*
 * Keeps a CPU-side texture whose alpha channel is the scratch state. Pointer events become strokes
 * in the element's space, EraseStroke converts them to texels and lays down overlapping stamps,
 * and Stamp lowers alpha while counting the texels that cross the erased limit. EnsureCover runs
 * before erasing and drawing, so the texture is made on first use and made anew when the element's
 * rectangle changes. The counters erased_ and total_ belong to the current texture and restart
 * with it.
 */
#include "engine/widgets/scratch_surface.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {
constexpr int kMaxCoverTexels = 1024;
// Alpha 127 counts as erased, 128 does not.
constexpr std::uint8_t kErasedBelow = 128;

// Small integer hash for the foil's grain.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
}  // namespace

void ScratchSurface::Reflect(FieldVisitor& v) {
  ReflectGraphic(v);
  v.Field("coverSprite", coverSprite);
  v.Field("brushRadius", brushRadius);
  v.Field("texelsPerUnit", texelsPerUnit);
  v.Field("threshold", threshold);
  v.Field("onProgress", onProgress);
  v.Field("onThresholdReached", onThresholdReached);
}

bool ScratchSurface::EnsureCover() {
  const auto* rt = GetComponent<RectTransform>();
  // An element without a usable size keeps the cover it already has, scratches included.
  if (!rt || rt->rect().width <= 0 || rt->rect().height <= 0) return texture_ != nullptr;
  // Any change of rectangle, even of its origin alone, leads to a fresh, fully covered surface and
  // re-arms the threshold.
  if (texture_ && rt->rect() == coverRect_) return true;
  coverRect_ = rt->rect();
  const float density = std::max(0.05f, texelsPerUnit);
  // The sides are clamped separately, so 2048 x 100 units at density 1 become 1024 x 100 texels,
  // and the density then differs between x and y.
  const int w = std::clamp(static_cast<int>(std::lround(coverRect_.width * density)), 1, kMaxCoverTexels);
  const int h = std::clamp(static_cast<int>(std::lround(coverRect_.height * density)), 1, kMaxCoverTexels);
  if (!texture_) {
    texture_ = std::make_shared<Texture>();
    texture_->name = "scratch cover";
  }
  // Resizing comes first because ResetCover paints and counts by the texture's own dimensions.
  texture_->Resize(w, h);
  ResetCover();
  return true;
}

void ScratchSurface::PaintCover() {
  Texture& t = *texture_;
  const int w = t.width(), h = t.height();
  const Sprite* s = coverSprite.get();
  const Texture* src = s ? s->texture.get() : nullptr;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t rgba;
      if (src) {
        // Samples at texel centres, which keeps the result inside the sprite's rectangle: for x
        // 10, width 50 and w 100, the last column gives 59.75, so 59.
        const int sx = static_cast<int>(s->rect.x + (x + 0.5f) / w * s->rect.width);
        const int sy = static_cast<int>(s->rect.y + (y + 0.5f) / h * s->rect.height);
        // The cover starts opaque even where the sprite is transparent; otherwise those texels
        // could never be counted as erased.
        rgba = src->Pixel(sx, sy) | 0xFF000000u;
      } else {
        // Brushed silver: light at the top, a fine diagonal sheen and a little grain.
        const float fy = static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
        const float sheen = 0.035f * std::sin(static_cast<float>(x + y) * 0.9f);
        const float grain = (static_cast<float>(Hash(x, y) & 255) / 255.0f - 0.5f) * 0.06f;
        const float v = std::clamp(0.86f - 0.16f * fy + sheen + grain, 0.0f, 1.0f);
        const auto c = static_cast<std::uint32_t>(v * 255);
        rgba = PackRgba(c, c, std::min(255u, c + 6), 255);
      }
      t.SetPixel(x, y, rgba);
    }
}

void ScratchSurface::ResetCover() {
  erased_ = 0;
  thresholdReported_ = false;
  if (!texture_) return;
  PaintCover();
  total_ = texture_->width() * texture_->height();
  texture_->MarkChanged();
}

bool ScratchSurface::Stamp(Vec2 c, float radius) {
  Texture& t = *texture_;
  auto& px = t.pixels();
  const int x0 = std::max(0, static_cast<int>(std::floor(c.x - radius - 1)));
  const int x1 = std::min(t.width() - 1, static_cast<int>(std::ceil(c.x + radius + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(c.y - radius - 1)));
  const int y1 = std::min(t.height() - 1, static_cast<int>(std::ceil(c.y + radius + 1)));
  bool changed = false;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - c.x, static_cast<float>(y) + 0.5f - c.y);
      // A one-texel soft rim keeps the scratched edge smooth.
      const float cut = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
      if (cut <= 0) continue;
      std::uint8_t& a = px[(static_cast<std::size_t>(y) * t.width() + x) * 4 + 3];
      // A texel centre exactly one radius away has cut 0.5 and keeps alpha 128, just short of
      // erased.
      const auto kept = static_cast<std::uint8_t>(std::lround(255 * (1 - cut)));
      // Alpha only ever falls here, so overlapping stamps cannot restore the cover or count a
      // texel twice.
      if (kept >= a) continue;
      if (a >= kErasedBelow && kept < kErasedBelow) ++erased_;
      a = kept;
      changed = true;
    }
  return changed;
}

void ScratchSurface::EraseStroke(Vec2 from, Vec2 to) {
  if (!EnsureCover() || coverRect_.width <= 0 || coverRect_.height <= 0) return;
  const Vec2 texelsPerLocal{texture_->width() / coverRect_.width, texture_->height() / coverRect_.height};
  const auto toTexel = [&](Vec2 p) {
    // Local y points up while texture rows run down, hence the distance from yMax.
    return Vec2{(p.x - coverRect_.x) * texelsPerLocal.x, (coverRect_.yMax() - p.y) * texelsPerLocal.y};
  };
  const Vec2 a = toTexel(from), b = toTexel(to);
  const float radius = std::max(0.5f, brushRadius * std::min(texelsPerLocal.x, texelsPerLocal.y));
  const float length = glm::length(b - a);
  // Stamps lie at most half a radius apart: radius 22 and length 100 give 10 steps. A tap has
  // length 0 and still gets one step.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (radius * 0.5f))));
  bool changed = false;
  // Stamp stands left of the || so that it runs for each step; the other way round, the stroke
  // would stop after its first change.
  for (int i = 0; i <= steps; ++i) changed = Stamp(glm::mix(a, b, static_cast<float>(i) / steps), radius) || changed;
  if (!changed) return;
  texture_->MarkChanged();
  const float fraction = erasedFraction();
  onProgress.Invoke(fraction);
  if (!thresholdReported_ && fraction >= threshold) {
    // Set before the listeners run, so that one calling ResetCover leaves the threshold armed.
    thresholdReported_ = true;
    onThresholdReached.Invoke();
  }
}

void ScratchSurface::OnPointerDown(const PointerEvent& e) {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  last_ = rt->ScreenToLocal(e.position);
  EraseAt(last_);
}

void ScratchSurface::OnPointerHeld(const PointerEvent& e) {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Vec2 p = rt->ScreenToLocal(e.position);
  if (p != last_) EraseStroke(last_, p);
  last_ = p;
}

void ScratchSurface::Emit(UiBuilder& b) {
  if (!EnsureCover()) return;
  b.AddRect(texture_.get(), b.rect, {0, 0, 1, 1}, TintedColor());
}

}  // namespace vt
