/*
 * Keeps a Bullet world in step with the engine's colliders and bodies and answers ray and sphere
 * queries. A solid collider under a body becomes a child of that body's compound shape; a trigger
 * or a static collider gets a collision object of its own. Joining and leaving keep the index
 * fields, layer union, mass and broadphase pairs of a body in agreement, so membership changes
 * belong in JoinCollider and LeaveCollider. Queries bypass Bullet: they sync first, then scan the
 * collider list against the stored world boxes.
 */
#include "engine/physics/physics_system.h"

#include "engine/base/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/layer_matrix.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {
// Set by the constructor and cleared by the destructor, so at most one world exists at a time;
// components reach it through Current().
PhysicsSystem* g_current = nullptr;
constexpr float kDefaultGravity = -9.81f;
// Bullet's boxes must be thicker than this; thinner ones (flat plates) are padded for Bullet
// only, while queries see the true size.
constexpr float kMinBulletHalfExtent = 1e-3f;
constexpr float kDefaultMargin = 0.04f;
}  // namespace

// The filter goes in while the world is still empty, so no pair can form without being asked
// about.
BulletWorld::BulletWorld() {
  world.setGravity(btVector3(0, kDefaultGravity, 0));
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // The whole track moves every step: finding new pairs once per step, tree against tree, is
  // cheaper than a tree query for every moved box (queries never use the broadphase).
  broadphase.m_deferedcollide = true;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  return PhysicsSystem::AllowPair(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                  static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

// Bullet adds the margin around the stored core, so the core is shrunk by it and the outside keeps
// the wanted size. The margin is at most half the thinnest side, which keeps the core positive:
// half extents (0.5, 0.5, 0.01) give a margin of 0.005 and a core of (0.495, 0.495, 0.005).
void SetBoxHalfExtents(btBoxShape& shape, const btVector3& half) {
  const btVector3 h(std::max(half.x(), kMinBulletHalfExtent), std::max(half.y(), kMinBulletHalfExtent),
                    std::max(half.z(), kMinBulletHalfExtent));
  const btScalar margin = std::min(kDefaultMargin, h[h.minAxis()] * 0.5f);
  shape.setMargin(margin);
  // Must follow setMargin, which itself rewrites the stored dimensions to make up for a changed
  // margin.
  shape.setImplicitShapeDimensions(h - btVector3(margin, margin, margin));
}

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
  VT_ASSERT(g_current == nullptr, "one physics world at a time");
  g_current = this;
  RegisterPhysicsComponents();
  bullet_ = std::make_unique<BulletWorld>();
  contacts_ = std::make_unique<ContactTracker>();
  colliders_.reserve(1024);
  bodies_.reserve(64);
  rehome_.reserve(64);
  scratch_.reserve(64);
  layerRevision_ = LayerMatrix::revision();
  engine_.AddSystem(this);
  // Take in what is already live: bodies first, so that colliders find them.
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  for (SceneObject* root : engine_.roots()) {
    root->GetComponentsInChildren<Rigidbody>(bodies);
    root->GetComponentsInChildren<Collider>(colliders);
  }
  for (Rigidbody* b : bodies)
    if (b->isActiveAndEnabled() && !b->system_) AddBody(b);
  for (Collider* c : colliders)
    if (c->isActiveAndEnabled() && !c->system_) JoinCollider(c);
}

// Hands components back in an out-of-world state: null system, index -1, and velocities copied out
// of Bullet so that they outlive it. Bullet holds raw pointers, so each object leaves the world
// before it is freed.
PhysicsSystem::~PhysicsSystem() {
  contacts_->Clear();
  for (Collider* c : colliders_) {
    if (c->object_) bullet_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->shape_.reset();
    c->system_ = nullptr;
    c->body_ = nullptr;
    c->childIndex_ = c->listIndex_ = -1;
  }
  for (Rigidbody* b : bodies_) {
    b->velocity_ = ToVt(b->body_->getLinearVelocity());
    b->angularVelocity_ = ToVt(b->body_->getAngularVelocity());
    bullet_->world.removeRigidBody(b->body_.get());
    b->body_.reset();
    b->compound_.reset();
    b->solids_.clear();
    b->triggers_.clear();
    b->system_ = nullptr;
    b->listIndex_ = -1;
  }
  // Compares addresses only, so engine_ is not used when another engine, or none, is current.
  if (Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.RemoveSystem(this);
  g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

Vec3 PhysicsSystem::gravity() const { return ToVt(bullet_->world.getGravity()); }

void PhysicsSystem::SetGravity(const Vec3& value) {
  // Bodies without gravity keep theirs at zero: Bullet skips them by their flag.
  bullet_->world.setGravity(ToBt(value));
}

PhysicsSystem::Stats PhysicsSystem::stats() const {
  Stats s;
  s.colliders = static_cast<int>(colliders_.size());
  s.bodies = static_cast<int>(bodies_.size());
  s.touchingPairs = contacts_->touchingCount();
  s.steps = steps_;
  return s;
}

// --- pair rules -------------------------------------------------------------------------------

namespace {
// What the pair rules need to know about one side; a null body means a static collider.
struct Side {
  const Rigidbody* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
  std::uint32_t layers = 0;
};
}  // namespace

// Both kinds of collision object arrive here, and the user index tells which type the user pointer
// has. A compound body answers with the union of its solids' layers: solids on layers 0 and 3 give
// 1 + 8 = 9. The pair is therefore judged for the body as a whole, not child by child.
bool PhysicsSystem::AllowPair(const btCollisionObject* a, const btCollisionObject* b) {
  auto describe = [](const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kOwnerBody) {
      const auto* body = static_cast<const Rigidbody*>(o->getUserPointer());
      s.body = body;
      s.dynamic = body->isDynamic();
      s.layers = body->layers_;
    } else {
      const auto* c = static_cast<const Collider*>(o->getUserPointer());
      s.body = c->body_;
      // Uses the synced copies rather than the component's live values, so the filter agrees with
      // the state the Bullet objects were built from.
      s.trigger = c->syncedTrigger_;
      s.dynamic = c->body_ && c->body_->isDynamic();
      s.layers = 1u << c->syncedLayer_;
    }
    return s;
  };
  const Side sa = describe(a), sb = describe(b);
  // Static against static never meets; the parts of one body never meet each other.
  if (!sa.body && !sb.body) return false;
  if (sa.body == sb.body) return false;
  // Solid against solid needs a dynamic side: kinematic and static ones only see triggers.
  if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
  return LayerMatrix::AnyCollide(sa.layers, sb.layers);
}

// --- membership -------------------------------------------------------------------------------

// Removes an item that knows its index in the list; the last item takes its place.
template <class T>
void PhysicsSystem::SwapRemove(std::vector<T*>& list, T* item) {
  // With [a, b, c], removing b puts c in slot 1 and sets its index to 1. This takes constant time
  // but changes the order of the list, so nothing may rely on that order.
  const std::size_t at = static_cast<std::size_t>(item->listIndex_);
  list[at] = list.back();
  list[at]->listIndex_ = static_cast<int>(at);
  list.pop_back();
  // Comes last because the item may itself be the last element, in which case the line above has
  // just written its old index back.
  item->listIndex_ = -1;
}

// Climbs from the collider's own object to the root and takes the first body that is in this
// world. Bodies that have not joined are passed over, so their colliders go to an outer body or,
// with null, count as static.
Rigidbody* PhysicsSystem::NearestBody(const Collider* collider) const {
  for (const SceneObject* o = collider->gameObject(); o; o = o->parent())
    for (Component* comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp); rb && rb->system_ == this) return rb;
  return nullptr;
}

void PhysicsSystem::AddCollider(Collider* collider) {
  if (collider->system_) return;
  JoinCollider(collider);
}

// Does not requeue: a collider taken out on its own stays out until it is added again.
void PhysicsSystem::RemoveCollider(Collider* collider) {
  if (collider->system_ == this) LeaveCollider(collider, false);
}

namespace {
// The result is used as a shift count for a 32-bit mask, so a layer outside the range falls back
// to 0.
int ClampLayer(int layer) { return layer >= 0 && layer < Layers::kMaxLayers ? layer : 0; }
}  // namespace

// Takes a snapshot of layer, trigger flag, change stamp and world box, then builds the Bullet side
// from it. Requires that the collider is in no world; its body is looked up afresh, so leaving and
// joining again is how a collider changes owner.
void PhysicsSystem::JoinCollider(Collider* c) {
  VT_ASSERT(c->system_ == nullptr, "collider already in a world");
  c->system_ = this;
  c->body_ = NearestBody(c);
  c->syncedLayer_ = ClampLayer(c->gameObject()->layer());
  c->syncedTrigger_ = c->isTrigger_;
  c->syncedStamp_ = c->transform().changeStamp();
  c->shapeChanged_ = false;
  c->box_ = c->ComputeWorldBox();
  c->shape_ = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  SetBoxHalfExtents(*c->shape_, ToBt(c->box_.half));
  c->listIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);

  Rigidbody* b = c->body_;
  if (b && !c->isTrigger_) {
    // The same index must fit both solids_ and the compound's children; both append at the end, so
    // the current size is right for both.
    c->childIndex_ = static_cast<int>(b->solids_.size());
    b->solids_.push_back(c);
    b->compound_->addChildShape(btTransform::getIdentity(), c->shape_.get());
    // The child went in with an identity transform; this gives it its real place within the body.
    PlaceChild(c, true);
    // The layer bit has to be set before the refilter below, since AllowPair reads layers_ when
    // pairs form again.
    b->layers_ |= 1u << c->syncedLayer_;
    UpdateBodyMass(b);
    RefilterObject(b->body_.get());
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c->shape_.get());
  object->setWorldTransform(ToBt(c->transform().rotation(), c->box_.center));
  // With no contact response Bullet still reports overlaps but pushes nothing apart.
  int flags = c->isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  // A trigger on a body is moved by that body, like a kinematic part of it.
  flags |= b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  // The pair filter reads pointer and index, so both are set before the object enters the world.
  object->setUserPointer(c);
  object->setUserIndex(kOwnerCollider);
  bullet_->world.addCollisionObject(object.get());
  c->object_ = std::move(object);
  if (b) b->triggers_.push_back(c);
}

// Undoes JoinCollider. The contact tracker is told first, while the collider still knows its body
// and system. Whether object_ is set decides which of the two representations has to be taken
// apart.
void PhysicsSystem::LeaveCollider(Collider* c, bool requeue) {
  contacts_->ColliderLeft(c);
  Rigidbody* b = c->body_;
  if (c->object_) {
    bullet_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    if (b) std::erase(b->triggers_, c);
  } else if (b && c->childIndex_ >= 0) {
    // Bullet moves the last child into the freed slot; the list follows it.
    const int i = c->childIndex_;
    b->compound_->removeChildShapeByIndex(i);
    b->solids_[static_cast<std::size_t>(i)] = b->solids_.back();
    b->solids_[static_cast<std::size_t>(i)]->childIndex_ = i;
    b->solids_.pop_back();
    // Rebuilt from the remaining solids, because another one may share the leaving collider's
    // layer and clearing the bit would lose it.
    b->layers_ = 0;
    for (Collider* s : b->solids_) b->layers_ |= 1u << s->syncedLayer_;
    UpdateBodyMass(b);
    // Manifolds keep child indices: drop them, the next step finds the contacts again.
    RefilterObject(b->body_.get());
  }
  c->childIndex_ = -1;
  // Freed only now that neither the collision object nor the compound refers to it.
  c->shape_.reset();
  SwapRemove(colliders_, c);
  c->system_ = nullptr;
  c->body_ = nullptr;
  if (requeue) rehome_.emplace_back(c);
}

// Creates the Bullet body at the transform's pose, restores the velocities kept outside a world,
// then claims the colliders whose nearest body it has become. Does nothing for a body that is
// already in a world.
void PhysicsSystem::AddBody(Rigidbody* b) {
  if (b->system_) return;
  b->system_ = this;
  b->listIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(b);
  b->compound_ = std::make_unique<btCompoundShape>();
  const Vec3 position = b->transform().position();
  const Quat rotation = b->transform().rotation();
  // No motion state is given, so poses pass between Bullet and the transform by explicit calls.
  // The empty shape stands in until a solid joins.
  btRigidBody::btRigidBodyConstructionInfo info(b->isDynamic() ? b->def_.mass : 0.0f, nullptr, &bullet_->emptyShape);
  b->body_ = std::make_unique<btRigidBody>(info);
  b->body_->setUserPointer(b);
  b->body_->setUserIndex(kOwnerBody);
  b->body_->setCenterOfMassTransform(ToBt(rotation, position));
  // Bullet counts a body as resting when its speed is below the threshold; nothing is below zero,
  // so bodies do not fall asleep by themselves.
  b->body_->setSleepingThresholds(0, 0);
  b->syncedStamp_ = b->transform().changeStamp();
  // Both poses start equal, so interpolated drawing does not slide in from the origin.
  b->previousPosition_ = b->currentPosition_ = position;
  b->previousRotation_ = b->currentRotation_ = rotation;
  b->layers_ = 0;
  // Bullet sorts a body into static, kinematic or dynamic from its flags and mass as it is added,
  // so both must be right beforehand. Adding can write world gravity into the body, hence the
  // second call afterwards.
  ApplyBodySettings(b);
  UpdateBodyMass(b);
  bullet_->world.addRigidBody(b->body_.get());
  ApplyBodySettings(b);
  if (b->isDynamic()) {
    b->body_->setLinearVelocity(ToBt(b->velocity_));
    b->body_->setAngularVelocity(ToBt(b->angularVelocity_));
  }
  // Colliders below that belonged elsewhere (static, or an outer body) move over.
  scratch_.clear();
  b->gameObject()->GetComponentsInChildren<Collider>(scratch_);
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    Collider* c = scratch_[i];
    // Colliders under a nested body have that one as their nearest and stay with it; those not in
    // this world are left alone.
    if (c->system_ == this && c->body_ != b && NearestBody(c) == b) {
      LeaveCollider(c, false);
      JoinCollider(c);
    }
  }
  if (b->sleepRequested_) b->Sleep();
}

// Works on a copy of the lists, since LeaveCollider edits solids_ and triggers_. The colliders are
// queued to rejoin, where they may find an outer body or become static. Velocity and sleep are
// saved before body_ goes, so that AddBody can restore them.
void PhysicsSystem::RemoveBody(Rigidbody* b) {
  if (b->system_ != this) return;
  scratch_.clear();
  scratch_.insert(scratch_.end(), b->solids_.begin(), b->solids_.end());
  scratch_.insert(scratch_.end(), b->triggers_.begin(), b->triggers_.end());
  for (std::size_t i = 0; i < scratch_.size(); ++i) LeaveCollider(scratch_[i], true);
  b->velocity_ = ToVt(b->body_->getLinearVelocity());
  b->angularVelocity_ = ToVt(b->body_->getAngularVelocity());
  b->sleepRequested_ = b->IsSleeping();
  bullet_->world.removeRigidBody(b->body_.get());
  b->body_.reset();
  b->compound_.reset();
  SwapRemove(bodies_, b);
  b->system_ = nullptr;
}

// Takes the body out and adds it again, because Bullet classifies it only on insertion. Sleep and
// the kinematic flag are read first, as ApplyBodySettings overwrites them.
void PhysicsSystem::RefreshBody(Rigidbody* b) {
  if (b->system_ != this) return;
  const bool sleeping = b->IsSleeping();
  const bool wasKinematic = b->body_->isKinematicObject();
  bullet_->world.removeRigidBody(b->body_.get());
  ApplyBodySettings(b);
  UpdateBodyMass(b);
  bullet_->world.addRigidBody(b->body_.get());
  ApplyBodySettings(b);
  if (!b->isDynamic()) {
    b->body_->setLinearVelocity(btVector3(0, 0, 0));
    b->body_->setAngularVelocity(btVector3(0, 0, 0));
    // Kinematic bodies derive their velocity from the move since the last step.
    b->body_->setInterpolationWorldTransform(b->body_->getWorldTransform());
  } else {
    // A body let go by its transform starts at rest: the velocity Bullet derived from the
    // last kinematic move (a teleport, often) is not one to keep.
    if (wasKinematic) {
      b->body_->setLinearVelocity(btVector3(0, 0, 0));
      b->body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (sleeping) b->Sleep();
  }
}

void PhysicsSystem::ApplyBodySettings(Rigidbody* b) {
  btRigidBody& body = *b->body_;
  const RigidbodyDef& d = b->def_;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (d.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // A kinematic body has to stay active to follow its transform; when it turns dynamic, that state
  // is lifted. Both need the forced call, because the ordinary setter leaves DISABLE_DEACTIVATION
  // in place.
  if (d.isKinematic) body.forceActivationState(DISABLE_DEACTIVATION);
  else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  if (d.useGravity && !d.isKinematic) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(bullet_->world.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Bullet scales velocity by (1 - damping)^dt; this damping makes that 1 / (1 + drag * dt)
  // per step of the current fixed length.
  const float dt = std::max(Time::fixedDeltaTime, 1e-4f);
  // With drag 1 and dt 0.02 the damping is 1 - (1 / 1.02)^50, about 0.63, and Bullet's (1 -
  // 0.63)^0.02 gives back 1 / 1.02 per step. Zero, negative and NaN drag mean no damping.
  auto damping = [dt](float drag) {
    if (!(drag > 0)) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
  };
  body.setDamping(damping(d.drag), damping(d.angularDrag));
  const btVector3 free(d.freezeRotationX ? 0.0f : 1.0f, d.freezeRotationY ? 0.0f : 1.0f,
                       d.freezeRotationZ ? 0.0f : 1.0f);
  body.setAngularFactor(free);
  // The factor acts on torques and impulses only, so spin already present about a frozen axis is
  // removed here.
  body.setAngularVelocity(body.getAngularVelocity() * free);
}

// Picks the empty shape or the compound, then derives mass and inertia. Call it after each change
// to solids_, to the mass or to the kinematic flag.
void PhysicsSystem::UpdateBodyMass(Rigidbody* b) {
  btRigidBody& body = *b->body_;
  btCollisionShape* shape = b->solids_.empty() ? static_cast<btCollisionShape*>(&bullet_->emptyShape)
                                               : static_cast<btCollisionShape*>(b->compound_.get());
  if (body.getCollisionShape() != shape) {
    body.setCollisionShape(shape);
    RefilterObject(&body);
  }
  // Has to precede the inertia, which Bullet estimates for a compound from its local bounding box.
  if (!b->solids_.empty()) b->compound_->recalculateLocalAabb();
  if (b->isDynamic()) {
    btVector3 inertia(0.4f, 0.4f, 0.4f);
    inertia *= b->def_.mass;
    if (!b->solids_.empty()) b->compound_->calculateLocalInertia(b->def_.mass, inertia);
    body.setMassProps(b->def_.mass, inertia);
  } else {
    // Zero mass gives Bullet a zero inverse mass, so contacts cannot push a kinematic body.
    body.setMassProps(0, btVector3(0, 0, 0));
  }
  body.updateInertiaTensor();
  b->massChanged_ = false;
}

// A fresh broadphase proxy drops the object's pairs, so AllowPair is asked again. A null object or
// one not in the world is ignored.
void PhysicsSystem::RefilterObject(btCollisionObject* object) {
  if (object && object->getBroadphaseHandle()) bullet_->world.refreshBroadphaseProxy(object);
}

void PhysicsSystem::RefilterAll() {
  for (Rigidbody* b : bodies_) RefilterObject(b->body_.get());
  // Solids on a body have no object of their own and fall through here; their body covered them
  // above.
  for (Collider* c : colliders_) RefilterObject(c->object_.get());
}

// --- queries ----------------------------------------------------------------------------------

namespace {
// Normalises the direction, so distances come out in world units: (0, 0, -5) becomes (0, 0, -1).
// The negated comparisons also reject NaN, while an infinite maxDistance passes and is cut to the
// longest ray.
bool PrepareRay(const Vec3& direction, float maxDistance, Vec3& unit, Vec3& inverse, float& length) {
  const float l = glm::length(direction);
  if (!(l > 1e-12f) || !std::isfinite(l) || !(maxDistance >= 0)) return false;
  unit = direction / l;
  inverse = 1.0f / unit;
  length = std::min(maxDistance, Physics::kMaxRayLength);
  return true;
}
}  // namespace

// Scans every collider, with a cheap bounds test before the exact box test, and keeps the nearest
// hit. Equal distances go to the lower order(), which makes the result independent of the shuffled
// list.
std::optional<RaycastHit> PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool queryTriggers) {
  Vec3 d, inv;
  float length;
  if (!PrepareRay(direction, maxDistance, d, inv, length)) return std::nullopt;
  SyncTransforms();
  const Collider* best = nullptr;
  RayBoxHit bestHit;
  for (const Collider* c : colliders_) {
    if (!(layerMask & (1u << c->syncedLayer_)) || (!queryTriggers && c->syncedTrigger_)) continue;
    if (!RayMeetsBounds(c->box_, origin, inv, length)) continue;
    RayBoxHit h;
    if (!RayBox(c->box_, origin, d, length, h)) continue;
    if (!best || h.distance < bestHit.distance || (h.distance == bestHit.distance && c->order() < best->order())) {
      best = c;
      bestHit = h;
    }
  }
  if (!best) return std::nullopt;
  RaycastHit hit;
  hit.distance = bestHit.distance;
  hit.normal = bestHit.normal;
  hit.point = origin + d * bestHit.distance;
  hit.collider = const_cast<Collider*>(best);
  hit.gameObject = best->gameObject();
  hit.rigidbody = best->body_;
  return hit;
}

// Same tests as Raycast, but keeps each hit and sorts by distance, then order(). The output is
// cleared even when the ray is rejected.
void PhysicsSystem::RaycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction,
                               float maxDistance, std::uint32_t layerMask, bool queryTriggers) {
  out.clear();
  Vec3 d, inv;
  float length;
  if (!PrepareRay(direction, maxDistance, d, inv, length)) return;
  SyncTransforms();
  for (Collider* c : colliders_) {
    if (!(layerMask & (1u << c->syncedLayer_)) || (!queryTriggers && c->syncedTrigger_)) continue;
    if (!RayMeetsBounds(c->box_, origin, inv, length)) continue;
    RayBoxHit h;
    if (!RayBox(c->box_, origin, d, length, h)) continue;
    RaycastHit hit;
    hit.distance = h.distance;
    hit.normal = h.normal;
    hit.point = origin + d * h.distance;
    hit.collider = c;
    hit.gameObject = c->gameObject();
    hit.rigidbody = c->body_;
    out.push_back(hit);
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->order() < b.collider->order();
  });
}

// Triggers are included. A radius of zero is allowed; negative, infinite or NaN gives an empty
// result.
void PhysicsSystem::OverlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius,
                                  std::uint32_t layerMask) {
  out.clear();
  if (!(radius >= 0) || !std::isfinite(radius)) return;
  SyncTransforms();
  for (Collider* c : colliders_) {
    if (!(layerMask & (1u << c->syncedLayer_))) continue;
    // The nearest point of the bounds rules out distant boxes cheaply: for bounds 0 to 1 and a
    // centre at (2, 0.5, 0.5) the gap is 1, so radius 0.9 fails as 1 > 0.81.
    const Vec3 nearest = glm::clamp(center, c->box_.min, c->box_.max);
    const Vec3 gap = center - nearest;
    if (glm::dot(gap, gap) > radius * radius) continue;
    if (SphereTouchesBox(c->box_, center, radius)) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->order() < b->order(); });
}

}  // namespace vt
