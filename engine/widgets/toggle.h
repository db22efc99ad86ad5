#pragma once
// A switch: each click flips isOn; its graphic (a check mark) is shown only while on.

#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_event.h"

namespace vt {

class Toggle : public Selectable {
  VT_COMPONENT(Toggle)
 public:
  bool isOn = false;
  Ref<Graphic> graphic;
  /// With the new state; data calls get 1 or 0.
  UiEvent<bool> onValueChanged;

  void Reflect(FieldVisitor& v) override;
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowState();
  }
  void OnCanvasLayout(const UiNode& node, float scale) override;

 protected:
  void OnClicked() override { SetIsOn(!isOn); }

 private:
  void ShowState();
};

}  // namespace vt
