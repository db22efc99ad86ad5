#pragma once
// The part of a 2D fixture that every shape shares: material, sensor flag and an offset, and
// its link to the body it belongs to (the nearest Body2D on its object or an ancestor). A
// fixture is placed from its object's transform relative to the body when it is made (at the
// next step); after a change of its fields, Rebuild makes it again.

#include "engine/scene/component.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace vt {

class Body2D;
class Physics2DSystem;

class Fixture2D : public Component {
 public:
  ~Fixture2D() override;

  float density = 1;
  float friction = 0.2f;
  float restitution = 0;
  bool isSensor = false;
  /// Offset of the shape from the object's origin, interface units.
  Vec2 offset{0};

  Body2D* body() const { return body_; }
  bool inWorld() const { return fixture_ != nullptr; }
  /// Makes the fixture again, at the next step, after a change of its fields.
  void Rebuild();

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Where the shape sits in its body, in metres and radians, and how interface units of the
  /// object's own frame turn into metres.
  struct Placement {
    Vec2 center{0};
    float angle = 0;
    float scale = 1;
  };
  /// Makes the fixture on the body.
  virtual b2Fixture* Create(b2Body& body, const Placement& at) = 0;
  /// Attaches a shape with this fixture's material.
  b2Fixture* Attach(b2Body& body, const b2Shape& shape);

 private:
  friend class Physics2DSystem;
  Body2D* body_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  bool pending_ = false;
};

}  // namespace vt
