// What kind of contact the runner made: from below (ground, tops), at its side, head-on, or
// with an obstacle that only slows it, read from the contact points and the other object's
// BarrierInformation.

#include "runner/hero_controller.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt {

namespace {
// The runner is this far below an obstacle's root: the obstacle towers over it.
constexpr float kHighObstacle = 2;
// Contacts lower than this on the runner's collider (in its local units, -0.5 at its soles)
// come from below; a rolling runner is only half as tall.
constexpr float kFromBelow = -0.3f;
constexpr float kFromBelowRolling = -0.05f;
// Contacts further than this to either side of the collider's centre are side contacts.
constexpr float kSideOffset = 0.05f;
// A contact this far below an obstacle's top is its face, not its top.
constexpr float kBelowTop = 2.5f;
// A ramp's local x angle below this counts as flat.
constexpr float kFlatAngle = 0.01f;

// Top of the other box: its collider's bounds, or its scale about its position without one.
float TopOf(const Collision& c) {
  if (c.collider) return c.collider->bounds().max.y;
  const Transform& t = c.gameObject->transform();
  return t.position().y + t.lossyScale().y * 0.5f;
}
// The highest of the contact's points: the top of what the runner meets at its flank.
float HighestPoint(const Collision& c) {
  float top = -std::numeric_limits<float>::infinity();
  for (const ContactPoint& cp : c.Contacts()) top = std::max(top, cp.point.y);
  return top;
}
}  // namespace

const BarrierInformation* HeroController::BarrierOf(const SceneObject* other) {
  return other ? other->GetComponent<BarrierInformation>() : nullptr;
}

std::string HeroController::HitName(const SceneObject* other) {
  const BarrierInformation* bi = BarrierOf(other);
  const SceneObject* root = bi ? bi->parentBarrier.get() : nullptr;
  return root ? root->name() : other ? other->name() : std::string();
}

TypeCollider HeroController::ClassifyContact(const Collision& c) {
  SceneObject* other = c.gameObject;
  typeCollider = TypeCollider::bottom;
  if (!other) return typeCollider;
  const BarrierInformation* bi = BarrierOf(other);
  const Vec3 hero = transform().position();
  const Vec3 at = other->transform().position();
  const SceneObject* root = bi ? bi->parentBarrier.get() : nullptr;
  const float laneGap = std::fabs(at.x - oldPointBefore.x);

  if (root && hero.y < root->transform().position().y - kHighObstacle) {
    typeCollider = TypeCollider::front;
  } else if (c.contactCount > 0) {
    const Vec3 p = c.MeanPoint();
    const SceneObject* own = myCollider ? myCollider.get() : gameObject();
    const Vec3 l = own->transform().InverseTransformPoint(p);
    const TypeCollider side = l.x < -kSideOffset ? TypeCollider::left
                              : l.x > kSideOffset ? TypeCollider::right
                                                  : TypeCollider::front;
    if (l.y < (isDown ? kFromBelowRolling : kFromBelow)) {
      if (bi && bi->typeBarrier != TypeBarrier::neverFall && p.y < TopOf(c) - kBelowTop)
        typeCollider = TypeCollider::front;
      // A ramp met from beside its lane is hit at its flank, unless the flank is low enough
      // there to step onto: the runner changing lane onto its foot runs on up it.
      const bool tilted = std::fabs(other->transform().localEulerAngles().x) > kFlatAngle;
      if (tilted && laneGap >= kLaneTolerance && side != TypeCollider::front && HighestPoint(c) - hero.y > kStepUp)
        typeCollider = side;
    } else if (side != TypeCollider::front) {
      // Something beside the runner's own lane is met at its flank; in the lane, head-on.
      typeCollider = laneGap < kLaneTolerance ? TypeCollider::front : side;
    } else if (at.z < hero.z ||
               (bi && bi->typeBarrier == TypeBarrier::neverFall && laneGap < kLaneTolerance)) {
      // Already passed under the runner, or a ramp in its lane: it is on top of it.
      maxHeightJump = hero.y - 0.5f;
      typeCollider = TypeCollider::bottom;
    } else {
      typeCollider = TypeCollider::front;
    }
    // The obstacle's own kind decides for slowing and always-deadly obstacles; a wall is never
    // glanced off.
    const bool kindDecides = bi && (bi->typeBarrier == TypeBarrier::slowSpeed ||
                                    bi->typeBarrier == TypeBarrier::alwaysFall || bi->IsWall());
    if (typeCollider == TypeCollider::front && !kindDecides) CheckStumbleSide(p.x, at.x);
  }

  if (bi) {
    if (bi->typeBarrier == TypeBarrier::slowSpeed) {
      typeCollider = TypeCollider::slower;
    } else {
      if (bi->typeBarrier == TypeBarrier::alwaysFall) typeCollider = TypeCollider::front;
      if (typeCollider == TypeCollider::front || typeCollider == TypeCollider::bottom) {
        if (bi->isWallLeft) typeCollider = TypeCollider::left;
        else if (bi->isWallRight) typeCollider = TypeCollider::right;
      }
    }
  }
  if (typeCollider == TypeCollider::bottom) checkEnterExitCol = other;
  return typeCollider;
}

}  // namespace vt
