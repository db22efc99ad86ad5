#pragma once
// The looks the scene kinds switch between: skies, fog colours and the far backdrops,
// published into the global state when the scene starts.

#include "engine/render/material.h"
#include "engine/render/sky_material.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace vt {

class WorldLook : public Component {
  VT_COMPONENT(WorldLook)
 public:
  AssetRef<SkyMaterial> skyNormal, skyBonus, skyTemple;
  Color colorFogNormal{1.0f, 0.83f, 0.64f, 1};
  Color colorFogTemple{0.72f, 0.82f, 0.66f, 1};
  Ref<SceneObject> panelFakeCity, panelFakeTemple;
  /// The liveries a rolling train draws from on each reuse.
  std::vector<AssetRef<Material>> listMaterTrain;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace vt
