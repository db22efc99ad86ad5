#pragma once
// Spins a decoration about its own z axis and pulses its size.

#include "engine/scene/scene_object.h"

namespace vt {

class RotateQuads : public Component {
  VT_COMPONENT(RotateQuads)
 public:
  float speedRotate = 100;
  bool scaleEffect = true;
  float speedScale = 10;
  float numScale = 0;
  bool grow = true;
  Vec3 originScale{1, 1, 1};

  void Reflect(FieldVisitor& v) override {
    v.Field("speedRotate", speedRotate);
    v.Field("scaleEffect", scaleEffect);
    v.Field("speedScale", speedScale);
  }
  void Start() override { originScale = transform().localScale(); }
  void Update() override;
};

}  // namespace vt
