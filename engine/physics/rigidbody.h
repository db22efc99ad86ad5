#pragma once
// A rigid body: the colliders on its object and its descendants (up to the next body) move
// with it. Dynamic bodies are moved by the simulation and write their pose back to their
// transform after every step; kinematic bodies follow their transform and push dynamic ones.
// Writing the transform of any body is a teleport that the next ray and step see.
//
// The centre of mass is the object's origin. A body sleeps only when told to (Sleep), and wakes
// on WakeUp, a force or impulse, a non-zero velocity, or a push from an awake body; teleports
// keep it as it is.

#include "engine/scene/component.h"

#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace vt {

class Collider;
class PhysicsSystem;

enum class ForceMode {
  kForce,           // newtons, over the next step (mass matters)
  kAcceleration,    // metres per second squared, over the next step
  kImpulse,         // newton seconds, at once (mass matters)
  kVelocityChange,  // metres per second, at once
};

/// Settings of a new body, for Physics::CreateBody and Rigidbody::Apply.
struct RigidbodyDef {
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  /// Share of the linear velocity lost per second: v /= 1 + drag * dt each step.
  float drag = 0;
  float angularDrag = 0.05f;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  /// Smooths the drawn pose between steps; the transform always holds the simulated pose.
  bool interpolate = false;
};

class Rigidbody final : public Component {
  VT_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;

  void Apply(const RigidbodyDef& def);

  float mass() const { return def_.mass; }
  /// Must be positive; anything else falls back to 1 with a log line.
  void SetMass(float value);
  bool isKinematic() const { return def_.isKinematic; }
  void SetIsKinematic(bool value);
  bool useGravity() const { return def_.useGravity; }
  void SetUseGravity(bool value);
  float drag() const { return def_.drag; }
  void SetDrag(float value);
  float angularDrag() const { return def_.angularDrag; }
  void SetAngularDrag(float value);
  bool interpolate() const { return def_.interpolate; }
  void SetInterpolate(bool value);
  void SetFreezeRotation(bool x, bool y, bool z);
  bool freezeRotationX() const { return def_.freezeRotationX; }
  bool freezeRotationY() const { return def_.freezeRotationY; }
  bool freezeRotationZ() const { return def_.freezeRotationZ; }

  /// Metres per second, world space.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& value);
  /// Radians per second about the world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& value);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::kForce);
  void AddImpulse(const Vec3& impulse) { AddForce(impulse, ForceMode::kImpulse); }

  /// Stops the body where it is (velocities zeroed) until it is woken.
  void Sleep();
  bool IsSleeping() const;
  void WakeUp();

  /// Pose for drawing: between the last two steps when interpolating, else the transform's.
  Vec3 drawPosition() const;
  Quat drawRotation() const;

  bool inWorld() const { return system_ != nullptr; }
  /// The colliders that belong to this body now (solid ones first, then triggers).
  void GetColliders(std::vector<Collider*>& out) const;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  friend class ContactTracker;

  bool isDynamic() const { return !def_.isKinematic; }

  RigidbodyDef def_;
  // Velocities kept while the body is out of a world.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  bool sleepRequested_ = false;

  PhysicsSystem* system_ = nullptr;
  int listIndex_ = -1;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> solids_;    // children of the compound shape, in child order
  std::vector<Collider*> triggers_;  // triggers with their own collision objects
  std::uint32_t layers_ = 0;         // union of the solid colliders' layers
  std::uint64_t syncedStamp_ = 0;
  bool massChanged_ = true;
  // Velocity as the last step began: the speed at which its contacts met or parted.
  Vec3 stepVelocity_{0};
  // The last two simulated poses, for drawing.
  Vec3 previousPosition_{0}, currentPosition_{0};
  Quat previousRotation_{1, 0, 0, 0}, currentRotation_{1, 0, 0, 0};
};

}  // namespace vt
