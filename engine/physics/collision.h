#pragma once
// What a contact tells the components on either side of it. A Collision is built for one
// receiver: "other" is always the far side, and normals point toward the receiver.

#include "engine/base/math.h"

#include <cstddef>
#include <span>

namespace vt {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  /// World position, midway between the two surfaces.
  Vec3 point{0};
  /// Unit normal pointing from the other collider toward the receiving one.
  Vec3 normal{0};
  /// Distance between the surfaces along the normal; negative while they overlap.
  float separation = 0;
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  /// The other collider. Null only in an exit whose other collider was destroyed before the
  /// exit was delivered.
  Collider* collider = nullptr;
  /// The other collider's own object (a child of its body's object when it sits on a child).
  SceneObject* gameObject = nullptr;
  /// The body the other collider belongs to, or null for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// The receiver's own collider in this contact.
  Collider* thisCollider = nullptr;
  /// Velocity of the other side's body minus this side's as the step began (static sides count as
  /// still): for an enter, the speed of the impact.
  Vec3 relativeVelocity{0};
  /// World contact points with normals; for an exit, the points of the last step that had them.
  int contactCount = 0;
  ContactPoint contacts[kMaxContacts];

  std::span<const ContactPoint> Contacts() const {
    return {contacts, static_cast<std::size_t>(contactCount)};
  }
  /// Mean of the contact points; the receiver's own position is never guessed, so this is
  /// (0,0,0) without points.
  Vec3 MeanPoint() const;
};

}  // namespace vt
