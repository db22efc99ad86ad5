/*
 * Holds a body's settings and forwards them to Bullet while the body is in a world. Out of a
 * world, def_, the stored velocities and the sleep request carry the state until
 * PhysicsSystem::AddBody builds body_ from them. Changes of mass or type go through RefreshBody,
 * which inserts the body anew; gravity, drag and frozen axes need only ApplyBodySettings. Enabling
 * and disabling the component join and leave the world.
 */
#include "engine/physics/rigidbody.h"

#include "engine/base/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {
float ValidMass(float mass) {
  if (mass > 0 && std::isfinite(mass)) return mass;
  Log("Rigidbody: mass must be positive, using 1");
  return 1;
}
}  // namespace

Rigidbody::Rigidbody() = default;

// The world keeps raw pointers to its bodies, so a body still in it has to leave before it dies.
Rigidbody::~Rigidbody() {
  if (system_) system_->RemoveBody(this);
}

void Rigidbody::Apply(const RigidbodyDef& def) {
  def_ = def;
  def_.mass = ValidMass(def.mass);
  if (system_) system_->RefreshBody(this);
}

void Rigidbody::SetMass(float value) {
  def_.mass = ValidMass(value);
  if (system_) system_->RefreshBody(this);
}

void Rigidbody::SetIsKinematic(bool value) {
  if (def_.isKinematic == value) return;
  def_.isKinematic = value;
  if (system_) system_->RefreshBody(this);
}

void Rigidbody::SetUseGravity(bool value) {
  def_.useGravity = value;
  if (system_) system_->ApplyBodySettings(this);
}

void Rigidbody::SetDrag(float value) {
  // With the zero as first argument, std::max also turns NaN into 0.
  def_.drag = std::max(0.0f, value);
  if (system_) system_->ApplyBodySettings(this);
}

void Rigidbody::SetAngularDrag(float value) {
  def_.angularDrag = std::max(0.0f, value);
  if (system_) system_->ApplyBodySettings(this);
}

void Rigidbody::SetInterpolate(bool value) { def_.interpolate = value; }

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
  def_.freezeRotationX = x;
  def_.freezeRotationY = y;
  def_.freezeRotationZ = z;
  if (system_) system_->ApplyBodySettings(this);
}

Vec3 Rigidbody::velocity() const { return body_ ? ToVt(body_->getLinearVelocity()) : velocity_; }

// A kinematic body in a world ignores this, as its velocity follows from its moves. Setting zero
// does not wake a sleeping body.
void Rigidbody::SetVelocity(const Vec3& value) {
  velocity_ = value;
  if (!body_ || def_.isKinematic) return;
  body_->setLinearVelocity(ToBt(value));
  if (value != Vec3(0)) WakeUp();
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? ToVt(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const Vec3& value) {
  // Bullet applies frozen axes to impulses only; a velocity set directly must respect them too.
  const Vec3 free(def_.freezeRotationX ? 0.0f : 1.0f, def_.freezeRotationY ? 0.0f : 1.0f,
                  def_.freezeRotationZ ? 0.0f : 1.0f);
  angularVelocity_ = value * free;
  if (!body_ || def_.isKinematic) return;
  body_->setAngularVelocity(ToBt(angularVelocity_));
  if (angularVelocity_ != Vec3(0)) WakeUp();
}

// Forces gather in Bullet until the next step, while impulses and velocity changes act at once.
// Out of a world an impulse of 10 on mass 2 adds 5 to the stored velocity.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (def_.isKinematic || force == Vec3(0)) return;
  if (!body_) {
    // Out of a world only instant changes of velocity have a meaning.
    if (mode == ForceMode::kImpulse) velocity_ += force / def_.mass;
    else if (mode == ForceMode::kVelocityChange) velocity_ += force;
    return;
  }
  switch (mode) {
    case ForceMode::kForce: body_->applyCentralForce(ToBt(force)); break;
    // Bullet divides by the mass again, so the result does not depend on it.
    case ForceMode::kAcceleration: body_->applyCentralForce(ToBt(force * def_.mass)); break;
    case ForceMode::kImpulse: body_->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::kVelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force)); break;
  }
  WakeUp();
}

// Stored and live velocities are both zeroed, and pending forces dropped, so nothing is left over
// to move the body on waking. Out of a world the request is remembered and AddBody carries it out.
void Rigidbody::Sleep() {
  sleepRequested_ = true;
  velocity_ = angularVelocity_ = Vec3(0);
  if (!body_ || def_.isKinematic) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  body_->forceActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
  if (!body_) return sleepRequested_ && !def_.isKinematic;
  return body_->getActivationState() == ISLAND_SLEEPING;
}

// Cancels a remembered request too. Kinematic bodies return early and so keep their
// DISABLE_DEACTIVATION state.
void Rigidbody::WakeUp() {
  sleepRequested_ = false;
  if (!body_ || def_.isKinematic) return;
  if (body_->getActivationState() == ISLAND_SLEEPING || body_->getActivationState() == WANTS_DEACTIVATION)
    body_->forceActivationState(ACTIVE_TAG);
  body_->setDeactivationTime(0);
}

namespace {
// How far drawing time has got past the last step: with steps of 0.02, a time of 1.01 after a step
// at 1.00 gives 0.5. Without a positive step length it is 1, the current pose.
float DrawFraction() {
  if (!(Time::fixedDeltaTime > 0)) return 1;
  return std::clamp(static_cast<float>((Time::time - Time::fixedTime) / Time::fixedDeltaTime), 0.0f, 1.0f);
}
}  // namespace

// Blends from the previous to the current pose, so the drawn body trails the simulation by up to
// one step.
Vec3 Rigidbody::drawPosition() const {
  if (!def_.interpolate || !system_) return transform().position();
  return glm::mix(previousPosition_, currentPosition_, DrawFraction());
}

Quat Rigidbody::drawRotation() const {
  if (!def_.interpolate || !system_) return transform().rotation();
  return glm::slerp(previousRotation_, currentRotation_, DrawFraction());
}

// Appends to the list without clearing it.
void Rigidbody::GetColliders(std::vector<Collider*>& out) const {
  out.insert(out.end(), solids_.begin(), solids_.end());
  out.insert(out.end(), triggers_.begin(), triggers_.end());
}

void Rigidbody::Reflect(FieldVisitor& v) {
  v.Field("mass", def_.mass);
  v.Field("isKinematic", def_.isKinematic);
  v.Field("useGravity", def_.useGravity);
  v.Field("drag", def_.drag);
  v.Field("angularDrag", def_.angularDrag);
  v.Field("freezeRotationX", def_.freezeRotationX);
  v.Field("freezeRotationY", def_.freezeRotationY);
  v.Field("freezeRotationZ", def_.freezeRotationZ);
  v.Field("interpolate", def_.interpolate);
}

void Rigidbody::OnEnable() {
  // Reflect passes the mass field on without ValidMass, so it is checked again before Bullet gets
  // it.
  def_.mass = def_.mass > 0 && std::isfinite(def_.mass) ? def_.mass : ValidMass(def_.mass);
  // With no world yet the body stays out; the PhysicsSystem constructor takes in bodies that are
  // already enabled.
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->AddBody(this);
}

void Rigidbody::OnDisable() {
  if (system_) system_->RemoveBody(this);
}

}  // namespace vt
