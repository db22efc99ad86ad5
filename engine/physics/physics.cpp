/*
 * Passes the game's physics calls on to the current PhysicsSystem, and layer rules to the table
 * shared by the process. Without a current system, queries find nothing, gravity reads as its
 * default, and setting gravity or syncing has no effect. Layer rules can still be changed then,
 * because they need no world.
 */
#include "engine/physics/physics.h"

#include "engine/base/log.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_object.h"

namespace vt {

namespace {
// tag() returns a reference, so a hit without an object needs a string that outlives the call.
const std::string kNoTag;
}

void RegisterPhysicsComponents() {
  RegisterComponent<Rigidbody>();
  RegisterComponent<BoxCollider>();
}

const std::string& RaycastHit::tag() const { return gameObject ? gameObject->tag() : kNoTag; }
int RaycastHit::layer() const { return gameObject ? gameObject->layer() : 0; }

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, bool queryTriggers) {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (!s) return std::nullopt;
  return s->Raycast(origin, direction, maxDistance, layerMask, queryTriggers);
}

void Physics::RaycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction, float maxDistance,
                         std::uint32_t layerMask, bool queryTriggers) {
  // Cleared even when there is no world, so a caller that reuses its vector does not read old
  // hits.
  out.clear();
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->RaycastAll(out, origin, direction, maxDistance, layerMask, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, bool queryTriggers) {
  std::vector<RaycastHit> out;
  RaycastAll(out, origin, direction, maxDistance, layerMask, queryTriggers);
  return out;
}

void Physics::OverlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius, std::uint32_t layerMask) {
  out.clear();
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->OverlapSphere(out, center, radius, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask) {
  std::vector<Collider*> out;
  OverlapSphere(out, center, radius, layerMask);
  return out;
}

// The flag is inverted because the matrix stores which layers collide. Worlds notice the change at
// their next sync, through the revision.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { LayerMatrix::Set(a, b, !ignore); }

void Physics::IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore) {
  IgnoreLayerCollision(Layers::NameToLayer(a), Layers::NameToLayer(b), ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return a >= 0 && b >= 0 && b < Layers::kMaxLayers && !(LayerMatrix::CollidesWith(a) & (1u << b));
}

void Physics::ResetLayerCollisions() { LayerMatrix::Reset(); }

Rigidbody* Physics::CreateBody(SceneObject* object, const RigidbodyDef& def) {
  VT_ASSERT(object != nullptr, "CreateBody needs an object");
  auto* body = object->AddComponent<Rigidbody>();
  body->Apply(def);
  return body;
}

// Should the box join a world inside AddComponent, the centre and trigger flag set afterwards
// still count, since the next sync picks up both.
BoxCollider* Physics::CreateBox(SceneObject* object, const BoxDef& def) {
  VT_ASSERT(object != nullptr, "CreateBox needs an object");
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(def.size);
  box->SetCenter(def.center);
  box->SetIsTrigger(def.isTrigger);
  return box;
}

Vec3 Physics::gravity() {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->gravity() : Vec3(0, -9.81f, 0);
}

// Without a world the value is dropped, not kept for a later one, so a system must exist first.
void Physics::SetGravity(const Vec3& value) {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetGravity(value);
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->SyncTransforms();
}

}  // namespace vt
