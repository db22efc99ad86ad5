#pragma once
// The run HUD's reading direction: in a right-to-left language the listed groups change sides
// (the score and the diamonds go to the left, the rival's panel to the right) and the texts in
// them align the other way. Groups that show directions (the guide's arrow keys, the meter's
// dial) are left out of the list, so left stays left.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace vt {

class HudLayout : public Component {
  VT_COMPONENT(HudLayout)
 public:
  /// The groups that change sides, each with everything in it.
  std::vector<Ref<SceneObject>> mirrored;
  /// The groups that change sides as they are (their insides keep left and right).
  std::vector<Ref<SceneObject>> moved;

  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// Lays the groups out for a reading direction (nothing when they already are).
  void SetRightToLeft(bool rightToLeft);
  bool rightToLeft() const { return mirroredNow_; }

 private:
  int shownLanguage_ = -1;
  bool mirroredNow_ = false;
};

}  // namespace vt
