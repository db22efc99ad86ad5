#pragma once
// A circle fixture: radius in interface units, centred on the object plus its offset.

#include "engine/physics2d/fixture2d.h"

namespace vt {

class CircleFixture2D final : public Fixture2D {
  VT_COMPONENT(CircleFixture2D)
 public:
  float radius = 10;
  void Reflect(FieldVisitor& v) override;

 protected:
  b2Fixture* Create(b2Body& body, const Placement& at) override;
};

}  // namespace vt
