#pragma once
// A named set of surface values (a train livery, the coin look) that can be applied to any
// renderer; each renderer keeps its own copy, so changing one renderer never changes another.
// Loaded from assets/materials/<name>.json: {"color": "#D8452F", "texture": null,
// "alpha": 1, "emissive": "#000000"} (optionally "kind": "material"; skies in the same
// folder say "kind": "sky").

#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/asset.h"

namespace vt {

struct Material {
  static constexpr const char* kAssetKind = "material";
  std::string name;
  Color color{1, 1, 1, 1};
  AssetRef<Texture> texture;
  float alpha = 1;
  Color emissive{0, 0, 0, 1};

  void Reflect(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("texture", texture);
    v.Field("alpha", alpha);
    v.Field("emissive", emissive);
  }
};

/// Reads assets/materials/<name>.json; null (with a log line) when missing or malformed.
std::shared_ptr<Material> LoadMaterialAsset(const std::string& name);

}  // namespace vt
