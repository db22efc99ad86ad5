#pragma once
// Turns the sky slowly (on the main camera).

#include "engine/render/sky_material.h"
#include "engine/scene/component.h"

namespace vt {

class RotateSkyBox : public Component {
  VT_COMPONENT(RotateSkyBox)
 public:
  AssetRef<SkyMaterial> myMatSky;
  /// Degrees per second.
  float speed = 1.0f;
  void Reflect(FieldVisitor& v) override {
    v.Field("myMatSky", myMatSky);
    v.Field("speed", speed);
  }
  void Update() override;
};

}  // namespace vt
