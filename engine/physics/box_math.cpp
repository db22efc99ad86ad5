/*
 * Places oriented boxes in the world and tests rays and spheres against them. WorldBox::Set()
 * derives the axes and the enclosing bounds together; RayMeetsBounds() looks at those bounds
 * alone, while RayBox() and SphereTouchesBox() move the query into the box's frame, where the box
 * is axis-aligned and centred on zero.
 */
#include "engine/physics/box_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt {

void WorldBox::Set(const Vec3& worldCenter, const Quat& rotation, const Vec3& halfExtents) {
  center = worldCenter;
  axes = glm::mat3_cast(rotation);
  half = glm::abs(halfExtents);
  Vec3 reach(0);
  // Half extents (1, 1, 1) turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x and y,
  // and still 1 along z.
  for (int i = 0; i < 3; ++i) reach += glm::abs(axes[i]) * half[i];
  min = center - reach;
  max = center + reach;
}

bool RayBox(const WorldBox& box, const Vec3& origin, const Vec3& direction, float maxDistance, RayBoxHit& hit) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const Vec3 o = toLocal * (origin - box.center);
  const Vec3 d = toLocal * direction;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      // Parallel to this pair of faces: inside the slab or never.
      if (std::fabs(o[i]) > box.half[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-box.half[i] - o[i]) * inv;
    float t1 = (box.half[i] - o[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    // The ray is inside once it has entered the last slab. From local (-3, 0, 0) along +x at a box
    // of half extent 1, x gives 2 and 4, so it hits at 2 with a normal facing back along -x.
    if (t0 > enter) {
      enter = t0;
      enterAxis = i;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  // Entered behind the origin (the origin is inside), or the box lies behind the ray.
  if (enterAxis < 0 || enter < -kRaySkin || exit < 0) return false;
  const float t = std::max(enter, 0.0f);
  if (t > maxDistance) return false;
  hit.distance = t;
  hit.normal = box.axes[enterAxis] * (d[enterAxis] > 0 ? -1.0f : 1.0f);
  return true;
}

bool RayMeetsBounds(const WorldBox& box, const Vec3& origin, const Vec3& inverseDirection, float maxDistance) {
  // Starting at 0 lets an origin inside the bounds pass. A true result is only a maybe for the
  // oriented box.
  float enter = 0, exit = maxDistance;
  for (int i = 0; i < 3; ++i) {
    float t0 = (box.min[i] - origin[i]) * inverseDirection[i];
    float t1 = (box.max[i] - origin[i]) * inverseDirection[i];
    // A zero direction component gives infinities of either sign, or NaN on a bound.
    if (std::isnan(t0) || std::isnan(t1)) continue;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  return true;
}

bool SphereTouchesBox(const WorldBox& box, const Vec3& center, float radius) {
  const Vec3 local = box.ToLocal(center);
  // Clamping gives the box's nearest point. With half extent 1, a centre at (3, 0, 0) and radius
  // 2, the gap is 2 and 4 <= 4 counts as touching.
  const Vec3 nearest = glm::clamp(local, -box.half, box.half);
  const Vec3 gap = local - nearest;
  return glm::dot(gap, gap) <= radius * radius;
}

}  // namespace vt
