#pragma once
// On every trap (also a collectible of kind trap): dropped from the air by the fly-cam, lying on
// the track, closing on the runner's leg or exploding for a coin penalty.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class Animator;
struct RaycastHit;

class TrapController : public Component {
  VT_COMPONENT(TrapController)
 public:
  /// Scale of a trap as it leaves the fly-cam, and on the runner's leg.
  static constexpr float kSmallScale = 0.1f;
  /// A landed trap sits this far into the ground (world units).
  static constexpr float kSinkDepth = 0.3f;
  /// Local height below which a trap that found no ground is switched off.
  static constexpr float kLostHeight = -50;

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

  /// Drops the trap from pointStart (world) as a child of containTrap.
  void SetTrapDrop(const Vec3& pointStart, SceneObject* containTrap);
  /// The runner touched the trap: it closes on boneTrap, or explodes.
  void SetTrapPlay(SceneObject* boneTrap);
  void Update() override;

 private:
  void Land(const RaycastHit& hit);
};

/// Coins a trap explosion takes: drawn from 10 to 29.
int DrawTrapDeduction();

}  // namespace vt
