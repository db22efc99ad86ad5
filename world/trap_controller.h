#pragma once
// On every trap (also a collectible of kind trap): dropped from the air by the fly-cam, lying on
// the track, closing on the runner's leg or exploding for a coin penalty.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class Animator;

class TrapController : public Component {
  VT_COMPONENT(TrapController)
 public:
  /// Units per second while falling.
  float speedDrop = 5;
  /// Scale growth per second while falling.
  float speedGrow = 1;
  Ref<Animator> myAni;
  Ref<Animator> aniFloat;
  bool exploNow = false;
  Ref<SceneObject> effectDestroy;
  Ref<SceneObject> effectFloat;
  bool mesDrop = false;

  void Reflect(FieldVisitor& v) override;

  void SetTrapDrop(const Vec3& pointStart, SceneObject* containTrap);
  /// The runner touched the trap: it closes on boneTrap, or explodes.
  void SetTrapPlay(SceneObject* boneTrap);
  void Update() override;
};

}  // namespace vt
