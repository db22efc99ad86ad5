#pragma once
// A box fixture: width and height in interface units, turned with its object.

#include "engine/physics2d/fixture2d.h"

namespace vt {

class BoxFixture2D final : public Fixture2D {
  VT_COMPONENT(BoxFixture2D)
 public:
  Vec2 size{20, 20};
  void Reflect(FieldVisitor& v) override;

 protected:
  b2Fixture* Create(b2Body& body, const Placement& at) override;
};

}  // namespace vt
