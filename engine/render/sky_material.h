#pragma once
// The sky: a gradient from the horizon up to the zenith and down to the ground colour, a
// sun glow, and a band of soft clouds. `rotation` (degrees about the vertical axis) turns the
// clouds and the sun; the game turns it slowly. Materials are shared: every camera showing
// one sees its rotation. Loaded from assets/materials/<name>.json with "kind": "sky".

#include "engine/render/live_list.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"

namespace vt {

struct SkyMaterial {
  static constexpr const char* kAssetKind = "sky_material";
  std::string name;
  Color zenithColor{0.36f, 0.6f, 0.9f, 1};
  Color horizonColor{1.0f, 0.82f, 0.62f, 1};
  Color groundColor{0.78f, 0.7f, 0.62f, 1};
  Color sunColor{1.0f, 0.86f, 0.55f, 1};
  /// Sun position on the sky: yaw and height in degrees (before `rotation`).
  float sunYaw = 20;
  float sunHeight = 12;
  /// Angular size of the bright disc and of its glow, in degrees.
  float sunSize = 3;
  float sunGlow = 25;
  Color cloudColor{1.0f, 0.93f, 0.86f, 1};
  /// 0 (clear) .. 1 (overcast).
  float cloudAmount = 0.45f;
  /// How quickly the gradient turns from horizon to zenith (higher: thinner horizon band).
  float horizonSharpness = 2.2f;
  float rotation = 0;

  void Reflect(FieldVisitor& v);
};

/// Gives a camera its own sky (a camera without one uses the render settings' sky).
class Skybox : public Component {
  VT_COMPONENT(Skybox)
 public:
  AssetRef<SkyMaterial> material;
  void Reflect(FieldVisitor& v) override { v.Field("material", material); }
};

std::shared_ptr<SkyMaterial> LoadSkyMaterialAsset(const std::string& name);

}  // namespace vt
