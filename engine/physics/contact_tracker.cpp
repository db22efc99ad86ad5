/*
 * Compares the pairs touching after a step with those from the step before and turns the
 * differences into enter and exit calls on components. Gather reads Bullet's manifolds into
 * found_, sorts and merges them, walks them against touching_ and swaps the two. Between steps,
 * ColliderLeft cuts pairs out of touching_ and parks their exits in leftExits_. Deliver then sends
 * both queues, so it has to follow Gather for a step's events to go out with that step.
 */
#include "engine/physics/contact_tracker.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace vt {

ContactTracker::ContactTracker() {
  touching_.reserve(256);
  found_.reserve(256);
  leftExits_.reserve(64);
  events_.reserve(128);
  enters_.reserve(128);
  delivering_.reserve(128);
}

void ContactTracker::Clear() {
  touching_.clear();
  found_.clear();
  leftExits_.clear();
  events_.clear();
  enters_.clear();
}

Vec3 ContactTracker::StepVelocity(const Rigidbody& body) { return body.stepVelocity_; }

// For a body, the contact's child index selects from solids_, which has the same order as the
// compound's children. An index out of range is accepted only if the body has a single solid;
// otherwise the result is null and Gather skips the point.
Collider* ContactTracker::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(object->getUserPointer());
  const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
  const int n = static_cast<int>(body->solids_.size());
  if (childIndex >= 0 && childIndex < n) return body->solids_[static_cast<std::size_t>(childIndex)];
  return n == 1 ? body->solids_[0] : nullptr;
}

void ContactTracker::Gather(btDispatcher& dispatcher) {
  found_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const std::size_t first = found_.size();
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The parts of a body share one Bullet object: the matrix is applied per collider here.
      if (!(LayerMatrix::CollidesWith(c0->syncedLayer_) & (1u << c1->syncedLayer_))) continue;
      // Ordering by creation gives a pair the same key whichever side Bullet calls body 0, so it
      // is recognised again in the next step.
      const bool zeroFirst = c0->order() < c1->order();
      Collider* a = zeroFirst ? c0 : c1;
      Collider* b = zeroFirst ? c1 : c0;
      Pair* pair = nullptr;
      // Only pairs added by this manifold are searched; repeats from other manifolds are merged
      // after the sort.
      for (std::size_t j = first; j < found_.size(); ++j)
        if (found_[j].a == a && found_[j].b == b) pair = &found_[j];
      if (!pair) {
        found_.emplace_back();
        pair = &found_.back();
        pair->a = a;
        pair->b = b;
        pair->keyA = a->order();
        pair->keyB = b->order();
        pair->trigger = a->syncedTrigger_ || b->syncedTrigger_;
      }
      if (pair->count == Collision::kMaxContacts) continue;
      // Bullet's normal points from body 1 toward body 0.
      const Vec3 normal = ToVt(pt.m_normalWorldOnB);
      ContactPoint& cp = pair->points[pair->count++];
      cp.point = (ToVt(pt.m_positionWorldOnA) + ToVt(pt.m_positionWorldOnB)) * 0.5f;
      cp.normal = zeroFirst ? normal : -normal;
      cp.separation = pt.getDistance();
    }
  }
  // Sorting puts equal keys side by side for the merge and gives the walk below the order it
  // relies on.
  std::sort(found_.begin(), found_.end());
  // Merge pairs met in more than one manifold.
  std::size_t w = 0;
  for (std::size_t r = 0; r < found_.size(); ++r) {
    if (w > 0 && found_[w - 1].SameKey(found_[r])) {
      Pair& into = found_[w - 1];
      for (int k = 0; k < found_[r].count && into.count < Collision::kMaxContacts; ++k)
        into.points[into.count++] = found_[r].points[k];
    } else {
      if (w != r) found_[w] = found_[r];
      ++w;
    }
  }
  found_.resize(w);

  enters_.clear();
  std::size_t i = 0, j = 0;
  // Both lists are sorted, so one pass is enough: a key only in touching_ is an exit, one only in
  // found_ is an enter, and one in both makes no event. With touching_ holding 1-2 and 1-3, and
  // found_ holding 1-3 and 2-4, pair 1-2 exits, 1-3 stays silent and 2-4 enters.
  while (i < touching_.size() || j < found_.size()) {
    if (j == found_.size() || (i < touching_.size() && touching_[i] < found_[j])) {
      Queue(touching_[i++], false, events_);
    } else if (i == touching_.size() || found_[j] < touching_[i]) {
      Queue(found_[j++], true, enters_);
    } else {
      ++i;
      ++j;
    }
  }
  events_.insert(events_.end(), enters_.begin(), enters_.end());
  enters_.clear();
  // This step's pairs become the baseline for the next one, and both buffers keep their capacity.
  touching_.swap(found_);
}

// Must run while the collider is alive and still linked to its body, because Queue reads both
// through raw pointers. The pairs that stay are shifted down in order, which keeps touching_
// sorted for the next Gather.
void ContactTracker::ColliderLeft(Collider* collider) {
  std::size_t w = 0;
  for (std::size_t r = 0; r < touching_.size(); ++r) {
    if (touching_[r].a == collider || touching_[r].b == collider) {
      Queue(touching_[r], false, leftExits_);
      continue;
    }
    if (w != r) touching_[w] = touching_[r];
    ++w;
  }
  touching_.resize(w);
}

namespace {
// Receivers are fixed when the event is queued, since the collider may have left its body by
// delivery. After a step the velocity is the one saved before it, because the solver has already
// changed the current one by the impact.
void FillReceivers(Collider* c, bool afterStep, Ref<SceneObject> (&out)[2], Ref<Rigidbody>& body, Vec3& velocity) {
  Rigidbody* rb = c->attachedRigidbody();
  SceneObject* own = c->gameObject();
  body = rb;
  velocity = !rb ? Vec3(0) : afterStep ? ContactTracker::StepVelocity(*rb) : rb->velocity();
  if (rb && rb->gameObject() != own) {
    out[0] = rb->gameObject();
    out[1] = own;
  } else {
    // With a single object the second slot stays empty, so its hooks are not called twice.
    out[0] = own;
    out[1] = nullptr;
  }
}
}  // namespace

// The event holds Refs and its own copy of the points, because it may wait until the next step
// while colliders are destroyed.
void ContactTracker::Queue(const Pair& pair, bool enter, std::vector<Event>& into) {
  Event& e = into.emplace_back();
  e.enter = enter;
  e.trigger = pair.trigger;
  e.a = pair.a;
  e.b = pair.b;
  // Only ColliderLeft queues into leftExits_; the other lists are filled by Gather, right after a
  // step.
  const bool afterStep = &into != &leftExits_;
  FillReceivers(pair.a, afterStep, e.receiversA, e.bodyA, e.velocityA);
  FillReceivers(pair.b, afterStep, e.receiversB, e.bodyB, e.velocityB);
  e.count = pair.count;
  std::copy(pair.points, pair.points + pair.count, e.points);
}

void ContactTracker::Deliver() {
  delivering_.clear();
  delivering_.insert(delivering_.end(), leftExits_.begin(), leftExits_.end());
  delivering_.insert(delivering_.end(), events_.begin(), events_.end());
  // The queues are emptied before the first hook runs; clearing them afterwards would throw away
  // exits that the hooks cause.
  leftExits_.clear();
  events_.clear();
  // Hooks may end more contacts (their exits wait for the next step) but never touch this list.
  for (const Event& e : delivering_) {
    DeliverSide(e, true);
    DeliverSide(e, false);
  }
  delivering_.clear();
}

void ContactTracker::DeliverSide(const Event& e, bool sideA) {
  Collider* self = (sideA ? e.a : e.b).get();
  Collider* other = (sideA ? e.b : e.a).get();
  if (!self) return;
  if (e.trigger && !other) return;
  Collision collision;
  if (!e.trigger) {
    collision.collider = other;
    collision.gameObject = other ? other->gameObject() : nullptr;
    collision.rigidbody = (sideA ? e.bodyB : e.bodyA).get();
    collision.thisCollider = self;
    // Other side minus own: a receiver falling at -5 onto a static floor gets +5 along y.
    collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.contactCount = e.count;
    for (int k = 0; k < e.count; ++k) {
      collision.contacts[k] = e.points[k];
      if (!sideA) collision.contacts[k].normal = -e.points[k].normal;
    }
  }
  const Ref<SceneObject>(&receivers)[2] = sideA ? e.receiversA : e.receiversB;
  for (const Ref<SceneObject>& ref : receivers) {
    SceneObject* object = ref.get();
    if (!object || !object->activeInHierarchy()) continue;
    const auto& components = object->components();
    // The walk goes by index and reads the size each time, since a hook may add components and an
    // iterator could then dangle.
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* comp = components[i];
      if (!comp->isActiveAndEnabled()) continue;
      if (e.trigger) {
        if (e.enter) comp->OnTriggerEnter(*other);
        else comp->OnTriggerExit(*other);
        // A hook may have destroyed the other side at once.
        other = (sideA ? e.b : e.a).get();
        if (!other) return;
      } else if (e.enter) {
        comp->OnCollisionEnter(collision);
      } else {
        comp->OnCollisionExit(collision);
      }
    }
  }
}

}  // namespace vt
