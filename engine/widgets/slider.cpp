/*
 * Turns a pointer position into a value, and the value into anchors. A press or a held pointer
 * goes through SetFromPointer and SetNormalizedValue to SetValue, which clamps, stores and
 * notifies. The layout pass reads value back and places the fill and the handle. The two halves
 * share only the fields, so a drag never moves the anchors itself.
 */
#include "engine/widgets/slider.h"

#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>

namespace vt {

void Slider::Reflect(FieldVisitor& v) {
  ReflectSelectable(v);
  v.Field("fillRect", fillRect);
  v.Field("handleRect", handleRect);
  v.Field("direction", direction);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
  v.Field("wholeNumbers", wholeNumbers);
  v.Field("value", value);
  v.Field("onValueChanged", onValueChanged);
}

// The limits are sorted first because std::clamp needs lo <= hi; a range may run downwards, such
// as 10 to 0.
float Slider::Clamped(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? static_cast<float>(RoundToEven(v)) : v;
}

void Slider::SetValue(float v) {
  v = Clamped(v);
  // Compared after clamping, so dragging on past an end, or within one whole step, doesn't notify
  // again.
  if (v == value) return;
  value = v;
  onValueChanged.Invoke(value);
}

// A downward range works as both differences change sign: 7.5 in 10 to 0 gives -2.5 / -10 = 0.25.
// An empty range gives 0 instead of dividing by zero.
float Slider::normalizedValue() const {
  return maxValue == minValue ? 0 : Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetFromPointer(Vec2 screen) {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt || !IsInteractable()) return;
  const Vec2 p = rt->ScreenToLocal(screen);
  const Rect& r = rt->rect();
  const bool across = direction == SliderDirection::kLeftToRight || direction == SliderDirection::kRightToLeft;
  float t = across ? (r.width > 0 ? (p.x - r.x) / r.width : 0) : (r.height > 0 ? (p.y - r.y) / r.height : 0);
  // t was measured from the left or bottom edge; these directions start at the opposite one.
  if (direction == SliderDirection::kRightToLeft || direction == SliderDirection::kTopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e.position);
}

void Slider::OnPointerHeld(const PointerEvent& e) { SetFromPointer(e.position); }

void Slider::OnCanvasLayout(const UiNode& node, float scale) {
  Selectable::OnCanvasLayout(node, scale);
  const float t = normalizedValue();
  const bool across = direction == SliderDirection::kLeftToRight || direction == SliderDirection::kRightToLeft;
  const bool reversed = direction == SliderDirection::kRightToLeft || direction == SliderDirection::kTopToBottom;
  const int axis = across ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    // With t = 0.25 a reversed fill spans 0.75 to 1, and a normal one 0 to 0.25.
    fill->anchorMin[axis] = reversed ? 1 - t : 0;
    fill->anchorMax[axis] = reversed ? 1 : t;
    fill->anchorMin[1 - axis] = 0;
    fill->anchorMax[1 - axis] = 1;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
    handle->anchorMin[1 - axis] = 0;
    handle->anchorMax[1 - axis] = 1;
  }
}

}  // namespace vt
