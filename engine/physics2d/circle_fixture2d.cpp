#include "engine/physics2d/circle_fixture2d.h"

#include "engine/physics2d/box2d_world.h"

namespace vt {

void CircleFixture2D::Reflect(FieldVisitor& v) {
  Fixture2D::Reflect(v);
  v.Field("radius", radius);
}

b2Fixture* CircleFixture2D::Create(b2Body& body, const Placement& at) {
  b2CircleShape shape;
  shape.m_p.Set(at.center.x, at.center.y);
  // Box2D needs some size; a zero radius becomes a point-like circle.
  shape.m_radius = std::max(std::abs(radius) * at.scale, b2_linearSlop);
  return Attach(body, shape);
}

}  // namespace vt
