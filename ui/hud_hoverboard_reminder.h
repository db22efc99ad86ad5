#pragma once
// The hoverboard reminder on the run's hoverboard button (WarningHoverboard): when the main page
// finds the player low on hoverboards it shows the button and calls ShowWarning; the button then
// shows how many are left, beats for attention and hides itself after `timeShow` seconds.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class WarningHoverboard : public Component {
  VT_COMPONENT(WarningHoverboard)
 public:
  /// Seconds of game time the button stays; positive.
  float timeShow = 4;
  /// The count of hoverboards left.
  Ref<SceneObject> textNumber;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<WarningHoverboard>& m);

  void ShowWarning();
  void HideWarning();
};

}  // namespace vt
