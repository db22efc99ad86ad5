#pragma once
// Thins the fog as the runner flies higher (on the main camera).

#include "engine/scene/component.h"

namespace vt {

class ChangeHeightFog : public Component {
  VT_COMPONENT(ChangeHeightFog)
 public:
  float maxHeight = 50;
  Vec2 fogOrigin{70, 130};
  Vec2 fogMinValue{0, 30};
  Color colorOrigin{1, 1, 1, 1};

  void Reflect(FieldVisitor& v) override {
    v.Field("maxHeight", maxHeight);
    v.Field("fogOrigin", fogOrigin);
    v.Field("fogMinValue", fogMinValue);
    v.Field("colorOrigin", colorOrigin);
  }
  void FixedUpdate() override;
  void ResetValue(bool resetColorTemple);
};

}  // namespace vt
