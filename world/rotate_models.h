#pragma once
// Turns a model about one of its local axes while started (coins, power-ups on display).

#include "engine/scene/component.h"

namespace vt {

enum class AxisRotate : int { axisX = 0, axisY = 1, axisZ = 2 };

class RotateModels : public Component {
  VT_COMPONENT(RotateModels)
 public:
  float speedRotate = 100;
  bool startStatus = false;
  Vec3 originAngle{0, 0, 0};
  AxisRotate axisRotate = AxisRotate::axisY;

  void Reflect(FieldVisitor& v) override {
    v.Field("speedRotate", speedRotate);
    v.Field("startStatus", startStatus);
    v.Field("originAngle", originAngle);
    v.Field("axisRotate", axisRotate);
  }
  static void DeclareMethods(MethodTable<RotateModels>& m) {
    m.Add<&RotateModels::StartRotate>("StartRotate");
    m.Add<&RotateModels::StopRotate>("StopRotate");
  }
  void StartRotate() { startStatus = true; }
  void StopRotate();
  void FixedUpdate() override;
};

}  // namespace vt
