#pragma once
// A patrol car's roof lights: every timeBlink seconds the red and blue lamps swap sides.

#include "engine/render/material.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class MeshRenderer;

class ChangeLightCar : public Component {
  VT_COMPONENT(ChangeLightCar)
 public:
  AssetRef<Material> matRed;
  AssetRef<Material> matBlue;
  Ref<MeshRenderer> meshA;
  Ref<MeshRenderer> meshB;
  /// Seconds between swaps; must be positive.
  float timeBlink = 2;
  /// The next swap paints meshA red and meshB blue.
  bool rightLight = true;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<ChangeLightCar>& m);
  void Start() override;
  void ChangeLight();
};

}  // namespace vt
