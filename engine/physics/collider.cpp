/*
 * Holds the shape settings of a collider and ties its lifetime to a physics world. The setters
 * only store values, which the world picks up at its next sync, so several changes in a row cost
 * one update. Enabling checks the numbers first and then joins the current world; disabling and
 * destruction both leave through system_.
 */
#include "engine/physics/collider.h"

#include "engine/base/log.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_object.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace vt {

Vec3 Collision::MeanPoint() const {
  if (contactCount == 0) return Vec3(0);
  Vec3 sum(0);
  for (int i = 0; i < contactCount; ++i) sum += contacts[i].point;
  return sum / static_cast<float>(contactCount);
}

Collider::Collider() = default;

Collider::~Collider() {
  if (system_) system_->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool value) {
  // The change of kind is made at the next sync (it rebuilds the Bullet object).
  isTrigger_ = value;
}

void Collider::SetCenter(const Vec3& value) {
  if (center_ == value) return;
  center_ = value;
  shapeChanged_ = true;
}

// The absolute value keeps the box valid under a mirrored scale: a half extent of 0.5 with scale
// -2 becomes 1, not -1.
WorldBox Collider::ComputeWorldBox() const {
  const Transform& t = transform();
  WorldBox box;
  box.Set(t.TransformPoint(center_), t.rotation(), LocalHalfExtents() * glm::abs(t.lossyScale()));
  return box;
}

Bounds Collider::bounds() const {
  const WorldBox box = ComputeWorldBox();
  return {box.min, box.max};
}

void Collider::Reflect(FieldVisitor& v) {
  v.Field("center", center_);
  v.Field("isTrigger", isTrigger_);
}

void Collider::ValidateShape() {
  if (!glm::any(glm::isnan(center_)) && !glm::any(glm::isinf(center_))) return;
  Log("collider on " + gameObject()->name() + ": center is not a number, using (0, 0, 0)");
  center_ = Vec3(0);
}

// Validation comes first so that a NaN centre never reaches Bullet.
void Collider::OnEnable() {
  ValidateShape();
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->AddCollider(this);
}

void Collider::OnDisable() {
  if (system_) system_->RemoveCollider(this);
}

}  // namespace vt
