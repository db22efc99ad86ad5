#pragma once
// The part of a collider that every shape shares: trigger flag, centre, the body it belongs to,
// and its bookkeeping in the physics world. Shapes derive from it (BoxCollider).
//
// A collider joins the world when it becomes live (enabled, on an object active in the
// hierarchy) and leaves when it stops being live; contacts it had then end. It belongs to the
// nearest live Rigidbody on its object or an ancestor, else it is static.

#include "engine/physics/box_math.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <memory>

class btBoxShape;
class btCollisionObject;

namespace vt {

class PhysicsSystem;
class Rigidbody;

/// Axis-aligned world bounds.
struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  /// Points on the boundary count as inside.
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  /// Offset of the shape from the object's origin, in the object's local units.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& value);

  /// The body this collider belongs to while it is in a world, else null.
  Rigidbody* attachedRigidbody() const { return body_; }
  /// World bounds from the object's current transform (whether or not it is in a world).
  Bounds bounds() const;
  /// Whether the world bounds hold the point (the boundary counts).
  bool BoundsContain(const Vec3& point) const { return bounds().Contains(point); }
  /// The collider's box in world space, from its current transform.
  WorldBox ComputeWorldBox() const;

  bool inWorld() const { return system_ != nullptr; }
  /// Order of creation in this engine (the component serial); breaks ties wherever the
  /// physics world must choose an order, the same in every run.
  std::uint64_t order() const { return serial(); }

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Half extents of the shape in the object's local units (before the object's scale).
  virtual Vec3 LocalHalfExtents() const = 0;
  /// Marks the shape for a refresh before the next step or query.
  void MarkShapeChanged() { shapeChanged_ = true; }
  /// Replaces sizes that are not numbers with defaults (one log line), before joining a world.
  virtual void ValidateShape();

  Vec3 center_{0};
  bool isTrigger_ = false;

 private:
  friend class PhysicsSystem;
  friend class ContactTracker;

  PhysicsSystem* system_ = nullptr;
  Rigidbody* body_ = nullptr;
  // Index among the body's solid colliders (the child of its compound shape), or -1.
  int childIndex_ = -1;
  // Index in the system's list of colliders in the world.
  int listIndex_ = -1;
  std::unique_ptr<btBoxShape> shape_;
  // Own collision object of a static collider or of a trigger on a body.
  std::unique_ptr<btCollisionObject> object_;
  WorldBox box_;
  std::uint64_t syncedStamp_ = 0;
  int syncedLayer_ = 0;
  bool syncedTrigger_ = false;
  bool shapeChanged_ = true;
};

}  // namespace vt
