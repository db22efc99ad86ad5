#pragma once
// The Box2D objects behind a Physics2DSystem. Private to engine/physics2d.

#include "engine/physics2d/contact2d.h"
#include "engine/scene/object.h"

#include <box2d/box2d.h>

#include <vector>

namespace vt {

struct BeganContact {
  Ref<Fixture2D> a, b;
  bool sensor = false;
  Vec2 point{0};   // interface units
  Vec2 normal{0};  // from A toward B
};

class BeginListener final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  float unitsPerMeter = 1;
  std::vector<BeganContact> began;
};

struct Box2DWorld {
  explicit Box2DWorld(float unitsPerMeter);
  b2World world{b2Vec2(0, 0)};
  BeginListener listener;
  // Hinge partner of joints that name no body.
  b2Body* ground = nullptr;
};

inline Fixture2D* FixtureOf(b2Fixture* f) { return reinterpret_cast<Fixture2D*>(f->GetUserData().pointer); }

/// Angle of a rotation about z, radians (from the image of the x axis).
float PlaneAngle(const Quat& rotation);

}  // namespace vt
