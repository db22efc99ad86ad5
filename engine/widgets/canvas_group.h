#pragma once
// Fades and locks a whole branch of the interface: alpha multiplies into everything drawn
// below it, interactable false stops its buttons, sliders and lists from reacting, and
// blocksRaycasts false lets the pointer pass through to what lies beneath. Groups nest
// (alphas multiply, locks add up) unless ignoreParentGroups is set. Dialog animators drive
// alpha to fade dialogs in and out.

#include "engine/widgets/ui_component.h"

namespace vt {

class CanvasGroup : public UiComponent {
  VT_COMPONENT(CanvasGroup)
 public:
  UiKind kind() const override { return UiKind::kCanvasGroup; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Reflect(FieldVisitor& v) override {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
  }
};

}  // namespace vt
