#pragma once
// Sizes its own element to what it needs (its layout group's or its text's preferred size)
// along the axes it fits; the other axes keep their size.

#include "engine/widgets/ui_component.h"
#include "engine/widgets/ui_enums.h"

namespace vt {

enum class FitMode : std::uint8_t { kUnconstrained, kPreferredSize };

}  // namespace vt

VT_ENUM_NAMES(FitMode, {"unconstrained", FitMode::kUnconstrained}, {"preferredSize", FitMode::kPreferredSize})

namespace vt {

class RectTransform;

class ContentSizeFitter : public UiComponent {
  VT_COMPONENT(ContentSizeFitter)
 public:
  UiKind kind() const override { return UiKind::kContentSizeFitter; }
  FitMode horizontalFit = FitMode::kUnconstrained;
  FitMode verticalFit = FitMode::kPreferredSize;

  void Reflect(FieldVisitor& v) override {
    v.Field("horizontalFit", horizontalFit);
    v.Field("verticalFit", verticalFit);
  }
  /// Sets the element's sizeDelta on the fitted axes, given its parent's size.
  void Fit(RectTransform& element, Vec2 parentSize, float scale);
};

}  // namespace vt
