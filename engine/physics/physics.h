#pragma once
// Physics for game code: making bodies and colliders, queries, and the layer collision
// matrix. Queries see every transform as it is now: moved colliders and teleported bodies are
// brought up to date before a query runs. Results never depend on creation order beyond the
// documented tie-breaks, so the same inputs give the same answers.

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layers.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class SceneObject;

struct RaycastHit {
  Vec3 point{0};
  /// Unit normal of the face the ray entered.
  Vec3 normal{0};
  /// From the origin along the (normalised) direction.
  float distance = 0;
  Collider* collider = nullptr;
  /// The collider's own object.
  SceneObject* gameObject = nullptr;
  /// The body the collider belongs to, or null.
  Rigidbody* rigidbody = nullptr;

  const std::string& tag() const;
  int layer() const;
};

/// Settings of a new box collider, for Physics::CreateBox.
struct BoxDef {
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
  bool isTrigger = false;
};

/// Makes Rigidbody and BoxCollider known by name to data loading (a PhysicsSystem does it too).
void RegisterPhysicsComponents();

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// Rays longer than this are cut to it.
  static constexpr float kMaxRayLength = 1e5f;

  /// The nearest collider hit along the ray, skipping colliders whose box holds the origin
  /// (an origin on a face is outside). Ties go to the older collider.
  static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                           std::uint32_t layerMask = Layers::kAll, bool queryTriggers = true);
  /// Every hit along the ray, nearest first (ties: older collider first), into `out`.
  static void RaycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction,
                         float maxDistance = kInfinity, std::uint32_t layerMask = Layers::kAll,
                         bool queryTriggers = true);
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            std::uint32_t layerMask = Layers::kAll, bool queryTriggers = true);
  /// Every collider touching the sphere, triggers included, oldest first, into `out`.
  static void OverlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius,
                            std::uint32_t layerMask = Layers::kAll);
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = Layers::kAll);

  /// Stops (or restarts) contacts between two layers; existing contacts between them end.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static void IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Every pair of layers collides again.
  static void ResetLayerCollisions();

  /// Adds a Rigidbody to the object with these settings.
  static Rigidbody* CreateBody(SceneObject* object, const RigidbodyDef& def = {});
  /// Adds a BoxCollider to the object with these settings.
  static BoxCollider* CreateBox(SceneObject* object, const BoxDef& def = {});

  /// Gravity of the current world, metres per second squared (default (0, -9.81, 0)).
  static Vec3 gravity();
  static void SetGravity(const Vec3& value);
  /// Brings the world in line with every transform now (queries and steps do it themselves).
  static void SyncTransforms();
};

}  // namespace vt
