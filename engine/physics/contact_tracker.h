#pragma once
// Turns the contact manifolds of a step into enter and exit events and delivers them.
// Private to engine/physics.
//
// A pair is two colliders, keyed by their creation order (older first). After each step the
// touching pairs are gathered from the manifolds, sorted by key and compared with the previous
// step's. Delivery order: exits of pairs ended because a collider left the world (in the order
// they left), then exits found by the step, then enters found by the step, each by key. For
// every event the older collider's receivers hear first, then the newer one's.

#include "engine/physics/collision.h"
#include "engine/scene/object.h"

#include <cstdint>
#include <vector>

class btCollisionObject;
class btDispatcher;

namespace vt {

class Collider;
class Rigidbody;
class SceneObject;

class ContactTracker {
 public:
  ContactTracker();

  /// Reads the touching pairs from the dispatcher's manifolds and queues the events.
  void Gather(btDispatcher& dispatcher);
  /// Calls the hooks of the queued events, then forgets them.
  void Deliver();
  /// Ends every pair of a collider that leaves the world; the exits go out with the next step.
  void ColliderLeft(Collider* collider);
  /// Drops everything without delivering (the world is going away).
  void Clear();

  int touchingCount() const { return static_cast<int>(touching_.size()); }
  /// A body's velocity as the last step began.
  static Vec3 StepVelocity(const Rigidbody& body);

 private:
  struct Pair {
    std::uint64_t keyA = 0, keyB = 0;
    Collider* a = nullptr;  // the older collider
    Collider* b = nullptr;
    bool trigger = false;
    int count = 0;
    ContactPoint points[Collision::kMaxContacts];  // normals point toward a
    bool operator<(const Pair& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
    bool SameKey(const Pair& o) const { return keyA == o.keyA && keyB == o.keyB; }
  };
  struct Event {
    bool enter = false;
    bool trigger = false;
    Ref<Collider> a, b;
    // Receivers of each side: the body's object, then the collider's own object when it
    // differs (either may be empty).
    Ref<SceneObject> receiversA[2], receiversB[2];
    Ref<Rigidbody> bodyA, bodyB;
    Vec3 velocityA{0}, velocityB{0};
    int count = 0;
    ContactPoint points[Collision::kMaxContacts];
  };

  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  void Queue(const Pair& pair, bool enter, std::vector<Event>& into);
  void DeliverSide(const Event& e, bool sideA);

  std::vector<Pair> touching_;
  std::vector<Pair> found_;
  std::vector<Event> leftExits_;
  std::vector<Event> events_;
  std::vector<Event> enters_;
  std::vector<Event> delivering_;
};

}  // namespace vt
