#pragma once
// Clicks when a press is released over it while it is interactable. Listeners: the calls in
// data ("onClick": [{"target": ..., "method": ...}]) and functions added from code.

#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_event.h"

namespace vt {

class Button : public Selectable {
  VT_COMPONENT(Button)
 public:
  UiEvent<> onClick;

  void Reflect(FieldVisitor& v) override;
  /// Clicks as the pointer would (nothing when not interactable).
  void Click();

 protected:
  void OnClicked() override { onClick.Invoke(); }
};

}  // namespace vt
