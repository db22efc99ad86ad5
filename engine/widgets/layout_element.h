#pragma once
// Overrides what layout groups and size fitters take as an element's size: a preferred and a
// minimum size per axis (negative: not set), or no part in its parent's layout at all.

#include "engine/widgets/ui_component.h"
#include "engine/widgets/ui_math.h"

namespace vt {

class RectTransform;

class LayoutElement : public UiComponent {
  VT_COMPONENT(LayoutElement)
 public:
  UiKind kind() const override { return UiKind::kLayoutElement; }
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;

  void Reflect(FieldVisitor& v) override;
};

/// The size an element asks for, in canvas units: its layout group's, else its text's, else
/// its own; then its LayoutElement's preferred and minimum sizes where set.
Vec2 PreferredSize(RectTransform& element, float scale);
/// The element's size as its anchors and sizeDelta give it (the last layout's for axes that
/// stretch).
Vec2 CurrentSize(const RectTransform& element);

}  // namespace vt
