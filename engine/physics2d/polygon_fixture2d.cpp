/*
 * Builds a Box2D polygon from points in the object's frame, or a box around them when the outline
 * is refused. Create places the points in the body's frame, Acceptable tests them, and both
 * outcomes end in Attach.
 */
#include "engine/physics2d/polygon_fixture2d.h"

#include "engine/base/log.h"
#include "engine/physics2d/box2d_world.h"
#include "engine/scene/scene_object.h"

#include <cmath>

namespace vt {

void PolygonFixture2D::Reflect(FieldVisitor& v) {
  Fixture2D::Reflect(v);
  v.Field("points", points);
}

namespace {
// Box2D asserts on these instead of refusing them: a convex outline with some area.
bool Acceptable(const b2Vec2* p, int n) {
  // Must come first: for larger counts the caller leaves the array unfilled.
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    const b2Vec2 e0 = p[(i + 1) % n] - p[i];
    const b2Vec2 e1 = p[(i + 2) % n] - p[(i + 1) % n];
    const float cross = b2Cross(e0, e1);
    // Nearly straight corners have no clear turn and are skipped; the others must turn the same
    // way, clockwise or not.
    if (std::abs(cross) < b2_epsilon) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  float area = 0;
  for (int i = 0; i < n; ++i) area += b2Cross(p[i], p[(i + 1) % n]);
  return sign != 0 && std::abs(area) * 0.5f > 4 * b2_linearSlop * b2_linearSlop;
}
}  // namespace

b2Fixture* PolygonFixture2D::Create(b2Body& body, const Placement& at) {
  const float c = std::cos(at.angle), s = std::sin(at.angle);
  b2Vec2 placed[b2_maxPolygonVertices];
  const int n = static_cast<int>(points.size());
  if (n <= b2_maxPolygonVertices) {
    for (int i = 0; i < n; ++i) {
      // Scaled, turned and moved by hand, since b2PolygonShape::Set takes no placement as SetAsBox
      // does.
      const Vec2 q = points[static_cast<std::size_t>(i)] * at.scale;
      placed[i].Set(at.center.x + c * q.x - s * q.y, at.center.y + s * q.x + c * q.y);
    }
  }
  b2PolygonShape shape;
  if (Acceptable(placed, n)) {
    shape.Set(placed, n);
    return Attach(body, shape);
  }
  Log("PolygonFixture2D on " + gameObject()->name() + ": needs 3 to 8 points of a convex outline, using their bounds");
  Vec2 lo(0), hi(0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    lo = i == 0 ? points[i] : glm::min(lo, points[i]);
    hi = i == 0 ? points[i] : glm::max(hi, points[i]);
  }
  // Bounds are taken before turning, so the box turns with the object. Points (0, 0) and (40, 0)
  // at scale 0.01 give a half width of 0.2 and b2_linearSlop as half height; no points give a tiny
  // box at the centre.
  const Vec2 half = glm::max((hi - lo) * 0.5f * at.scale, Vec2(b2_linearSlop));
  const Vec2 mid = (lo + hi) * 0.5f * at.scale;
  shape.SetAsBox(half.x, half.y, b2Vec2(at.center.x + c * mid.x - s * mid.y, at.center.y + s * mid.x + c * mid.y), at.angle);
  return Attach(body, shape);
}

}  // namespace vt
