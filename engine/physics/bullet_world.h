#pragma once
// The Bullet objects behind a PhysicsSystem. Private to engine/physics.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

namespace vt {

/// What a collision object's user pointer holds.
enum BulletOwner : int {
  kOwnerCollider = 1,  // a Collider with its own object (static, or a trigger on a body)
  kOwnerBody = 2,      // a Rigidbody; its solid colliders are the children of its compound shape
};

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct BulletWorld {
  BulletWorld();
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  // Shape of a body that has no solid collider: it still falls and carries its triggers.
  btEmptyShape emptyShape;
};

/// Gives a box shape these half extents; Bullet needs them positive and a margin below them.
void SetBoxHalfExtents(btBoxShape& shape, const btVector3& half);

}  // namespace vt
