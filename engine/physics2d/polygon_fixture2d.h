#pragma once
// A convex polygon fixture: 3 to 8 points in interface units of the object's frame, around the
// object's origin moved by the offset. Anything
// Box2D cannot take (too few or too many points, not convex, degenerate) falls back to the
// points' bounding box with one log line.

#include "engine/physics2d/fixture2d.h"

#include <vector>

namespace vt {

class PolygonFixture2D final : public Fixture2D {
  VT_COMPONENT(PolygonFixture2D)
 public:
  std::vector<Vec2> points;
  void Reflect(FieldVisitor& v) override;

 protected:
  b2Fixture* Create(b2Body& body, const Placement& at) override;
};

}  // namespace vt
