// Keeping Bullet in line with the transforms, stepping, and writing the results back.

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_object.h"

namespace vt {

namespace {
// Child placements closer than this to the current one are left alone, so that a body's own
// write-back (which changes its children's stamps) costs no compound update.
constexpr float kPlacementTolerance = 1e-6f;

bool Near(const btTransform& a, const btTransform& b) {
  const btVector3 dp = a.getOrigin() - b.getOrigin();
  if (dp.length2() > kPlacementTolerance * kPlacementTolerance) return false;
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) <= kPlacementTolerance;
}
}  // namespace

void PhysicsSystem::SyncTransforms() {
  if (LayerMatrix::revision() != layerRevision_) {
    layerRevision_ = LayerMatrix::revision();
    RefilterAll();
  }
  if (!rehome_.empty()) {
    for (std::size_t i = 0; i < rehome_.size(); ++i) {
      Collider* c = rehome_[i].get();
      if (c && !c->system_ && c->isActiveAndEnabled()) JoinCollider(c);
    }
    rehome_.clear();
  }
  for (Rigidbody* b : bodies_) SyncBody(b);
  // A collider that turned into a trigger or back changes its kind of Bullet object: it
  // leaves and rejoins after the walk.
  scratch_.clear();
  for (Collider* c : colliders_) {
    if (c->isTrigger_ != c->syncedTrigger_) scratch_.push_back(c);
    else SyncCollider(c);
  }
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    LeaveCollider(scratch_[i], false);
    JoinCollider(scratch_[i]);
  }
  for (Rigidbody* b : bodies_)
    if (b->massChanged_) UpdateBodyMass(b);
}

void PhysicsSystem::SyncBody(Rigidbody* b) {
  const std::uint64_t stamp = b->transform().changeStamp();
  if (stamp == b->syncedStamp_) return;
  b->syncedStamp_ = stamp;
  const Vec3 position = b->transform().position();
  const Quat rotation = b->transform().rotation();
  const btTransform pose = ToBt(rotation, position);
  if (b->isDynamic()) {
    // A teleport: velocities stay, the drawn pose jumps with it.
    b->body_->setCenterOfMassTransform(pose);
    b->previousPosition_ = b->currentPosition_ = position;
    b->previousRotation_ = b->currentRotation_ = rotation;
  } else {
    // Bullet derives a kinematic body's velocity from where it was at the last step.
    b->body_->setWorldTransform(pose);
  }
}

void PhysicsSystem::SyncCollider(Collider* c) {
  const std::uint64_t stamp = c->transform().changeStamp();
  const int layer = std::clamp(c->gameObject()->layer(), 0, Layers::kMaxLayers - 1);
  const bool moved = stamp != c->syncedStamp_ || c->shapeChanged_;
  const bool relayered = layer != c->syncedLayer_;
  if (!moved && !relayered) return;
  Rigidbody* b = c->body_;
  if (moved) {
    const Vec3 oldHalf = c->box_.half;
    c->box_ = c->ComputeWorldBox();
    const bool resized = c->box_.half != oldHalf;
    if (resized) SetBoxHalfExtents(*c->shape_, ToBt(c->box_.half));
    if (c->object_) {
      c->object_->setWorldTransform(ToBt(c->transform().rotation(), c->box_.center));
    } else if (b) {
      PlaceChild(c, resized);
      if (resized) b->massChanged_ = true;
    }
    c->syncedStamp_ = stamp;
    c->shapeChanged_ = false;
  }
  if (relayered) {
    c->syncedLayer_ = layer;
    if (c->object_) {
      RefilterObject(c->object_.get());
    } else if (b) {
      b->layers_ = 0;
      for (Collider* s : b->solids_) b->layers_ |= 1u << s->syncedLayer_;
      RefilterObject(b->body_.get());
    }
  }
}

void PhysicsSystem::PlaceChild(Collider* c, bool resized) {
  Rigidbody* b = c->body_;
  const Quat bodyRotation = b->transform().rotation();
  const Quat inverse = glm::inverse(bodyRotation);
  const Vec3 local = inverse * (c->box_.center - b->transform().position());
  const Quat localRotation = inverse * c->transform().rotation();
  const btTransform placement = ToBt(localRotation, local);
  btCompoundShape& compound = *b->compound_;
  if (!resized && Near(compound.getChildTransform(c->childIndex_), placement)) return;
  compound.updateChildTransform(c->childIndex_, placement, true);
}

void PhysicsSystem::WriteBack() {
  for (Rigidbody* b : bodies_) {
    if (!b->isDynamic()) continue;
    const btTransform& pose = b->body_->getWorldTransform();
    const Vec3 position = ToVt(pose.getOrigin());
    const Quat rotation = glm::normalize(ToVt(pose.getRotation()));
    if (position == b->currentPosition_ && rotation == b->currentRotation_) continue;
    b->currentPosition_ = position;
    b->currentRotation_ = rotation;
    Transform& t = b->transform();
    t.SetPosition(position);
    if (rotation != t.rotation()) t.SetRotation(rotation);
    b->syncedStamp_ = t.changeStamp();
  }
}

void PhysicsSystem::RefreshManifolds() {
  // Manifolds shared by the children of a compound shape are never refreshed by Bullet, and
  // teleports move the surfaces under all of them: before a step, every point is checked
  // against the poses of now, so that what the step's narrow phase finds is all that remains.
  // (Not after the step: a sliding contact drifts past the threshold within one step.)
  btCollisionDispatcher& dispatcher = bullet_->dispatcher;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    m->refreshContactPoints(m->getBody0()->getWorldTransform(), m->getBody1()->getWorldTransform());
  }
}

void PhysicsSystem::FixedStep(float dt) {
  if (!(dt > 0)) return;
  lastStep_ = dt;
  SyncTransforms();
  RefreshManifolds();
  for (Rigidbody* b : bodies_) {
    b->stepVelocity_ = b->velocity();
    b->previousPosition_ = b->currentPosition_;
    b->previousRotation_ = b->currentRotation_;
    if (!b->isDynamic()) {
      b->currentPosition_ = b->transform().position();
      b->currentRotation_ = b->transform().rotation();
    }
  }
  bullet_->world.stepSimulation(dt, 1, dt);
  ++steps_;
  WriteBack();
  contacts_->Gather(bullet_->dispatcher);
  contacts_->Deliver();
}

}  // namespace vt
