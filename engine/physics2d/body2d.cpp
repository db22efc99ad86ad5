/*
 * Passes motion between a scene component and its Box2D body, converting interface units to metres
 * and degrees to radians. OnEnable hands the component to the current Physics2DSystem, which fills
 * in system_ and body_; OnDisable and the destructor give it back. While body_ is null the getters
 * return zero and the setters drop their value, so set a velocity only after the body has joined
 * the world.
 */
#include "engine/physics2d/body2d.h"

#include "engine/physics2d/box2d_world.h"
#include "engine/physics2d/physics2d_system.h"

#include <numbers>

namespace vt {

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
float Units() {
  Physics2DSystem* s = Physics2DSystem::Current();
  return s ? s->unitsPerMeter() : Physics2DSystem::kDefaultUnitsPerMeter;
}
}  // namespace

Body2D::~Body2D() {
  if (system_) system_->RemoveBody(this);
}

Vec2 Body2D::velocity() const {
  if (!body_) return Vec2(0);
  const b2Vec2 v = body_->GetLinearVelocity();
  return Vec2(v.x, v.y) * Units();
}

// On a kinematic body this lasts only until the next step, where SyncBody computes the velocity
// from the transform.
void Body2D::SetVelocity(const Vec2& value) {
  if (!body_) return;
  const Vec2 v = value / Units();
  body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Body2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDegrees : 0; }

void Body2D::SetAngularVelocity(float degreesPerSecond) {
  if (body_) body_->SetAngularVelocity(degreesPerSecond / kDegrees);
}

// In kilogram interface units per second: at 100 units per metre, 500 on a 1 kg body adds 5 m/s.
// The final true wakes a sleeping body.
void Body2D::ApplyImpulse(const Vec2& impulse) {
  if (!body_) return;
  const Vec2 j = impulse / Units();
  body_->ApplyLinearImpulseToCenter(b2Vec2(j.x, j.y), true);
}

void Body2D::Reflect(FieldVisitor& v) {
  v.Field("type", type);
  v.Field("gravityScale", gravityScale);
  v.Field("fixedRotation", fixedRotation);
  v.Field("linearDamping", linearDamping);
  v.Field("angularDamping", angularDamping);
}

void Body2D::OnEnable() {
  // A type loaded from data may hold a number outside the enum; it becomes dynamic.
  if (type != BodyType2D::kStatic && type != BodyType2D::kKinematic && type != BodyType2D::kDynamic)
    type = BodyType2D::kDynamic;
  if (Physics2DSystem* s = Physics2DSystem::Current()) s->AddBody(this);
}

void Body2D::OnDisable() {
  if (system_) system_->RemoveBody(this);
}

}  // namespace vt
