#pragma once
// The resume countdown after a pause: a number counting 3, 2, 1, 0 once a second of real time
// (the game stays frozen meanwhile), and the game going on exactly on 0, with what was bought
// during the pause (a hoverboard, the in-run buttons) starting then.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class Text;

class MessageTimeCount : public Component {
  VT_COMPONENT(MessageTimeCount)
 public:
  /// The number to clone (it carries an UpdateCountTime).
  Ref<SceneObject> effectTimeShow;
  Vec3 pointShow{0, -35, 0};
  int numberBegin = 3;
  Ref<Text> textStartIn;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<MessageTimeCount>& m);
  void StartCount();
};

class UpdateCountTime : public Component {
  VT_COMPONENT(UpdateCountTime)
 public:
  /// The countdown dialog, hidden at the end.
  Ref<SceneObject> parentMe;
  int timeBegin = 3;
  Ref<Text> myText;
  /// Counts itself once a second of real time; off when an animation calls UpdateValueCount.
  bool countsItself = true;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<UpdateCountTime>& m);
  void Start() override;
  void Update() override;
  void UpdateValueCount();

 private:
  void Show();
  float since_ = 0;
  bool done_ = false;
};

}  // namespace vt
