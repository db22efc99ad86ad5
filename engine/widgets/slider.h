#pragma once
// A value between minValue and maxValue set by pressing or dragging along the element. The
// fill (stretched from the start edge to the value) and the handle (at the value) are moved
// by their anchors during the canvas's layout pass, so they follow a value set from code too.

#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_event.h"
#include "engine/widgets/ui_enums.h"

namespace vt {

enum class SliderDirection : std::uint8_t { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom };

}  // namespace vt

VT_ENUM_NAMES(SliderDirection, {"leftToRight", SliderDirection::kLeftToRight},
              {"rightToLeft", SliderDirection::kRightToLeft}, {"bottomToTop", SliderDirection::kBottomToTop},
              {"topToBottom", SliderDirection::kTopToBottom})

namespace vt {

class Slider : public Selectable {
  VT_COMPONENT(Slider)
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::kLeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  /// With the new value; data calls get it as their argument.
  UiEvent<float> onValueChanged;

  void Reflect(FieldVisitor& v) override;
  /// Clamps (and rounds for whole numbers); tells the listeners when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value = Clamped(v); }
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + Clamp01(t) * (maxValue - minValue)); }

  bool KeepsPress() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerHeld(const PointerEvent& e) override;
  void OnCanvasLayout(const UiNode& node, float scale) override;

 private:
  float Clamped(float v) const;
  void SetFromPointer(Vec2 screen);
};

}  // namespace vt
