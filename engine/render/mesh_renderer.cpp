/*
 * Keeps enabled renderers in the live list, copies material values into them and loads materials
 * from JSON. A loaded material reaches a renderer only through ApplyMaterial, by value, so later
 * edits to the material need another call.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/base/log.h"
#include "engine/render/asset_file.h"

namespace vt {

void MeshRenderer::Reflect(FieldVisitor& v) {
  v.Field("mesh", mesh);
  v.Field("color", color);
  v.Field("texture", texture);
  v.Field("alpha", alpha);
  v.Field("emissive", emissive);
  v.Field("castShadow", castShadow);
  v.Field("glint", glint);
}

void MeshRenderer::OnEnable() { LiveList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { LiveList<MeshRenderer>::Remove(this); }

// Mesh, castShadow and glint are not part of a material and stay as they were.
void MeshRenderer::ApplyMaterial(const Material& material) {
  color = material.color;
  texture = material.texture;
  alpha = material.alpha;
  emissive = material.emissive;
}

std::shared_ptr<Material> LoadMaterialAsset(const std::string& name) {
  if (!IsSafeAssetName(name)) return nullptr;
  const std::string file = "materials/" + name + ".json";
  Json data;
  if (!ReadAssetJson(file, data)) return nullptr;
  // Skies share the folder; they say so with their kind.
  if (const std::string kind = AssetKind(data); kind != "" && kind != "material") {
    Log(file + ": not a surface material");
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  // Set from the argument because Material::Reflect does not list the name.
  material->name = name;
  LoadAssetFields(file, data, [&](FieldVisitor& v) { material->Reflect(v); }, {"kind"});
  return material;
}

}  // namespace vt
