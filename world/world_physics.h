#pragma once
// The physics settings of the run's world, from scene data.

#include "engine/scene/component.h"

namespace vt {

class WorldPhysics : public Component {
  VT_COMPONENT(WorldPhysics)
 public:
  /// World units per second squared. Stronger than the earth's so that falls read snappy at
  /// our scale (a lane is 5 units).
  Vec3 gravity{0, -30, 0};
  void Reflect(FieldVisitor& v) override { v.Field("gravity", gravity); }
  void OnEnable() override;
};

}  // namespace vt
