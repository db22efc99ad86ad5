/*
 * Keeps the anchor settings that data and code write, and answers point and canvas queries from
 * the rectangle, matrix and stamp left by the last canvas layout.
 */
#include "engine/widgets/rect_transform.h"

#include "engine/widgets/canvas.h"

namespace vt {

void RectTransform::Reflect(FieldVisitor& v) {
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("pivot", pivot);
  v.Field("sizeDelta", sizeDelta);
  v.Field("anchoredPosition", anchoredPosition);
}

void RectTransform::SetStretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 size, Vec2 position) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  const Vec2 p = ScreenToLocal(screen);
  return p.x >= rect_.x && p.x <= rect_.xMax() && p.y >= rect_.y && p.y <= rect_.yMax();
}

Canvas* RectTransform::canvas() const {
  // IsLive comes before the dereference because the raw canvas_ pointer does not keep its canvas
  // alive. A stamp that differs from the canvas's current one also gives null.
  return canvas_ && Canvas::IsLive(canvas_) && canvas_->layoutStamp() == layoutStamp_ ? canvas_ : nullptr;
}

}  // namespace vt
