/*
 * Holds a hinge's settings in degrees and passes them to the Box2D joint in radians. OnEnable
 * lists the component with the current system, which makes joint_ in a later flush from the
 * fields. SetMotor and SetLimits therefore store their values first and touch the joint only if it
 * exists.
 */
#include "engine/physics2d/revolute_joint2d.h"

#include "engine/physics2d/box2d_world.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/scene/scene_object.h"

#include <numbers>

namespace vt {

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
}

// RemoveJoint clears system_, so this does nothing after OnDisable.
RevoluteJoint2D::~RevoluteJoint2D() {
  if (system_) system_->RemoveJoint(this);
}

float RevoluteJoint2D::angle() const { return joint_ ? joint_->GetJointAngle() * kDegrees : 0; }
float RevoluteJoint2D::speed() const { return joint_ ? joint_->GetJointSpeed() * kDegrees : 0; }

void RevoluteJoint2D::SetMotor(bool enabled, float degreesPerSecond, float maxTorque) {
  enableMotor = enabled;
  motorSpeed = degreesPerSecond;
  maxMotorTorque = std::max(0.0f, maxTorque);
  if (!joint_) return;
  joint_->EnableMotor(enabled);
  // 90 degrees per second becomes about 1.57 radians per second.
  joint_->SetMotorSpeed(degreesPerSecond / kDegrees);
  joint_->SetMaxMotorTorque(maxMotorTorque);
  // Body B is this object's own body; asleep, it would not respond to the motor.
  joint_->GetBodyB()->SetAwake(true);
}

void RevoluteJoint2D::SetLimits(bool enabled, float lowerDegrees, float upperDegrees) {
  enableLimit = enabled;
  lowerAngle = lowerDegrees;
  // Box2D asserts that lower does not exceed upper, so upper is raised to lower if needed.
  upperAngle = std::max(lowerDegrees, upperDegrees);
  if (!joint_) return;
  joint_->EnableLimit(enabled);
  joint_->SetLimits(lowerAngle / kDegrees, upperAngle / kDegrees);
}

void RevoluteJoint2D::Reflect(FieldVisitor& v) {
  v.Field("connectedBody", connectedBody);
  v.Field("anchor", anchor);
  v.Field("enableLimit", enableLimit);
  v.Field("lowerAngle", lowerAngle);
  v.Field("upperAngle", upperAngle);
  v.Field("enableMotor", enableMotor);
  v.Field("motorSpeed", motorSpeed);
  v.Field("maxMotorTorque", maxMotorTorque);
}

void RevoluteJoint2D::OnEnable() {
  if (Physics2DSystem* s = Physics2DSystem::Current()) s->AddJoint(this);
}

void RevoluteJoint2D::OnDisable() {
  if (system_) system_->RemoveJoint(this);
}

}  // namespace vt
