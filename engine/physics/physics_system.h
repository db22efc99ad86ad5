#pragma once
// The 3D physics world as a back end of the engine. One per engine; it hooks itself into the
// frame loop. Each engine step does exactly one Bullet step:
//   1. sync: colliders whose transform changed (changeStamp), teleported and kinematic bodies,
//      resized colliders, layer changes;
//   2. stepSimulation(dt, 1, dt);
//   3. dynamic bodies write their pose back to their transforms;
//   4. contacts are compared with the previous step's and their events delivered
//      (docs/physics.md gives the order and the receivers).

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"

#include <memory>
#include <vector>

namespace vt {

class ContactTracker;
struct BulletWorld;

class PhysicsSystem final : public EngineSystem {
 public:
  /// Joins the engine's frame loop and takes in the colliders and bodies already live.
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The world of this process, or null.
  static PhysicsSystem* Current();

  void FixedStep(float dt) override;
  void SyncTransforms();

  Vec3 gravity() const;
  void SetGravity(const Vec3& value);

  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    std::uint32_t layerMask, bool queryTriggers);
  void RaycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction, float maxDistance,
                  std::uint32_t layerMask, bool queryTriggers);
  void OverlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius, std::uint32_t layerMask);

  struct Stats {
    int colliders = 0;
    int bodies = 0;
    int touchingPairs = 0;
    int steps = 0;
  };
  Stats stats() const;

  // --- used by the components ---
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  /// Rebuilds the Bullet side of a body after a change of type or mass.
  void RefreshBody(Rigidbody* body);
  /// Passes gravity, drag and frozen axes of a body on to Bullet.
  void ApplyBodySettings(Rigidbody* body);
  /// The broadphase filter: which two collision objects may form a pair.
  static bool AllowPair(const btCollisionObject* a, const btCollisionObject* b);

 private:
  friend class ContactTracker;

  Rigidbody* NearestBody(const Collider* collider) const;
  void JoinCollider(Collider* c);
  void LeaveCollider(Collider* c, bool requeue);
  void SyncCollider(Collider* c);
  void SyncBody(Rigidbody* b);
  void UpdateBodyMass(Rigidbody* b);
  void PlaceChild(Collider* c, bool resized);
  void WriteBack();
  void RefreshManifolds();
  void RefilterAll();
  void RefilterObject(btCollisionObject* object);
  template <class T>
  static void SwapRemove(std::vector<T*>& list, T* item);

  Engine& engine_;
  std::unique_ptr<BulletWorld> bullet_;
  std::unique_ptr<ContactTracker> contacts_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  // Colliders that left a body that went away; they rejoin at the next sync if still live.
  std::vector<Ref<Collider>> rehome_;
  std::vector<Collider*> scratch_;
  std::uint64_t layerRevision_ = 0;
  float lastStep_ = 0.02f;
  int steps_ = 0;
};

}  // namespace vt
