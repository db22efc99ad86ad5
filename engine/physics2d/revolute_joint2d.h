#pragma once
// A hinge between this object's body and another body (or the world when none is named), at
// an anchor given in this object's interface units, made at the first step that finds both
// bodies in the world. Limits and motor as Box2D's revolute joint;
// angles in degrees, counter-clockwise in the plane's axes.

#include "engine/scene/component.h"

class b2RevoluteJoint;

namespace vt {

class Physics2DSystem;

class RevoluteJoint2D final : public Component {
  VT_COMPONENT(RevoluteJoint2D)
 public:
  ~RevoluteJoint2D() override;

  /// The object carrying the other Body2D; empty hinges to the world.
  Ref<SceneObject> connectedBody;
  Vec2 anchor{0};
  bool enableLimit = false;
  float lowerAngle = 0;
  float upperAngle = 0;
  bool enableMotor = false;
  /// Degrees per second.
  float motorSpeed = 0;
  /// Newton metres (Box2D units).
  float maxMotorTorque = 0;

  /// Angle of this body relative to the other since the joint was made, degrees.
  float angle() const;
  /// Degrees per second.
  float speed() const;
  void SetMotor(bool enabled, float degreesPerSecond, float maxTorque);
  void SetLimits(bool enabled, float lowerDegrees, float upperDegrees);
  bool inWorld() const { return joint_ != nullptr; }

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DSystem;
  Physics2DSystem* system_ = nullptr;
  b2RevoluteJoint* joint_ = nullptr;
};

}  // namespace vt
