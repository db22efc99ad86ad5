#pragma once
// The reward popup on screen (Modules.panelBonus): it pops in with each reward it shows, and
// its button, Return, Space or Escape close it, handing over to the next reward in line.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class RewardPopupBox : public Component {
  VT_COMPONENT(RewardPopupBox)
 public:
  /// The popup: child 0 the shade, child 1 the body with the title, the icon and the amount.
  Ref<SceneObject> panelBonus;
  /// The body, opened with TriOpen.
  Ref<SceneObject> body;
  Ref<SceneObject> buttonOk;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  /// Closes the reward showing (the next one in line pops in).
  void ButtonOkClick();

 private:
  void PopIn();
  bool shown_ = false;
};

}  // namespace vt
