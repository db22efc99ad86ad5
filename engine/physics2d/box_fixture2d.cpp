/*
 * Turns a size in interface units into a Box2D box on the body, which takes half extents: width 20
 * at scale 0.01 gives 0.1 m. Negative sizes count as positive, and b2_linearSlop is the least half
 * extent.
 */
#include "engine/physics2d/box_fixture2d.h"

#include "engine/physics2d/box2d_world.h"

namespace vt {

void BoxFixture2D::Reflect(FieldVisitor& v) {
  Fixture2D::Reflect(v);
  v.Field("size", size);
}

b2Fixture* BoxFixture2D::Create(b2Body& body, const Placement& at) {
  b2PolygonShape shape;
  const float hx = std::max(std::abs(size.x) * 0.5f * at.scale, b2_linearSlop);
  const float hy = std::max(std::abs(size.y) * 0.5f * at.scale, b2_linearSlop);
  shape.SetAsBox(hx, hy, b2Vec2(at.center.x, at.center.y), at.angle);
  return Attach(body, shape);
}

}  // namespace vt
