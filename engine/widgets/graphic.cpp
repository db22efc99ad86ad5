/*
 * Holds the default hit test and a tint computed on demand from the fade's start time, so no
 * per-frame update is needed.
 */
#include "engine/widgets/graphic.h"

#include "engine/time/time.h"

namespace vt {

bool Graphic::HitTest(Vec2 local, const Rect& rect) const {
  return local.x >= rect.x && local.x <= rect.xMax() && local.y >= rect.y && local.y <= rect.yMax();
}

void Graphic::CrossFadeTint(const Color& target, float seconds) {
  // Asking again for the same target must not restart a running fade.
  if (target == tintTo_) return;
  // Read before the target changes, so an interrupted fade continues from the tint on show.
  tintFrom_ = tint();
  tintTo_ = target;
  tintStart_ = Time::unscaledTime;
  tintSeconds_ = seconds;
}

Color Graphic::tint() const {
  if (tintSeconds_ <= 0) return tintTo_;
  const float t = static_cast<float>((Time::unscaledTime - tintStart_) / tintSeconds_);
  return t >= 1 ? tintTo_ : Lerp(tintFrom_, tintTo_, t);
}

Color Graphic::TintedColor() const {
  const Color t = tint();
  return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

void Graphic::ReflectGraphic(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("raycastTarget", raycastTarget);
}

}  // namespace vt
