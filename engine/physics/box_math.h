#pragma once
// Oriented boxes in world space and the exact tests the queries run on them.

#include "engine/base/math.h"

#include <glm/mat3x3.hpp>

namespace vt {

/// A box placed in the world: centre, unit axes (columns) and half extents along them, with
/// the axis-aligned bounds that enclose it.
struct WorldBox {
  Vec3 center{0};
  glm::mat3 axes{1.0f};
  Vec3 half{0.5f};
  Vec3 min{-0.5f};
  Vec3 max{0.5f};

  /// Fills the box from a centre, a rotation and half extents (negative ones count as
  /// positive), and recomputes the enclosing bounds.
  void Set(const Vec3& worldCenter, const Quat& rotation, const Vec3& halfExtents);
  /// The point in the box's own frame.
  Vec3 ToLocal(const Vec3& world) const { return glm::transpose(axes) * (world - center); }
};

/// Distance below which an origin counts as lying on a face rather than inside the box.
inline constexpr float kRaySkin = 1e-4f;

struct RayBoxHit {
  float distance = 0;
  Vec3 normal{0};
};

/// Casts a ray (unit direction) at a box. A box that holds the origin deeper than kRaySkin is
/// never hit: the ray enters it behind the origin. An origin on a face, pointing in, hits at
/// distance 0.
bool RayBox(const WorldBox& box, const Vec3& origin, const Vec3& direction, float maxDistance, RayBoxHit& hit);

/// Whether the ray's segment [0, maxDistance] can meet the box's bounds at all.
bool RayMeetsBounds(const WorldBox& box, const Vec3& origin, const Vec3& inverseDirection, float maxDistance);

/// Whether a sphere touches or overlaps the box.
bool SphereTouchesBox(const WorldBox& box, const Vec3& center, float radius);

}  // namespace vt
