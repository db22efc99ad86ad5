#pragma once
// Aims the speed-lines effect to fit the screen's shape.

#include "engine/scene/component.h"

namespace vt {

class RotateParticleSpeed : public Component {
  VT_COMPONENT(RotateParticleSpeed)
 public:
  float numChange = 15;
  void Reflect(FieldVisitor& v) override { v.Field("numChange", numChange); }
  void Update() override;
};

}  // namespace vt
