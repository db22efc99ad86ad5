#pragma once
// The pause dialog of a run: the game freezes while it is up (the music plays on); closing it
// (its button or Escape) starts the resume countdown; home leaves the run for the menu with the
// coins and the best score kept and the run's boxes still to open.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class Text;

class MessagePauseGame : public Component {
  VT_COMPONENT(MessagePauseGame)
 public:
  /// The countdown dialog (with a MessageTimeCount) and the number it clones.
  Ref<SceneObject> countTimeResume;
  Ref<SceneObject> effectCount;
  Ref<Text> textSetting, textGoHome;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<MessagePauseGame>& m);
  void Update() override;

  void ShowMessageBox();
  void UpdateLanguages();
  void ButtonCloseClick();
  void ButtonHomeClick();
};

}  // namespace vt
