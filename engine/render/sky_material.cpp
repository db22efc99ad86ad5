/*
 * Loads a sky description from a JSON asset into a shared SkyMaterial. The loader checks the name,
 * reads the file and confirms its kind before it creates anything, so each of those failures
 * returns null.
 */
#include "engine/render/sky_material.h"

#include "engine/base/log.h"
#include "engine/render/asset_file.h"

namespace vt {

void SkyMaterial::Reflect(FieldVisitor& v) {
  v.Field("zenithColor", zenithColor);
  v.Field("horizonColor", horizonColor);
  v.Field("groundColor", groundColor);
  v.Field("sunColor", sunColor);
  v.Field("sunYaw", sunYaw);
  v.Field("sunHeight", sunHeight);
  v.Field("sunSize", sunSize);
  v.Field("sunGlow", sunGlow);
  v.Field("cloudColor", cloudColor);
  v.Field("cloudAmount", cloudAmount);
  v.Field("horizonSharpness", horizonSharpness);
  v.Field("rotation", rotation);
}

std::shared_ptr<SkyMaterial> LoadSkyMaterialAsset(const std::string& name) {
  // Checked first because the name becomes part of a file path on the next line.
  if (!IsSafeAssetName(name)) return nullptr;
  const std::string file = "materials/" + name + ".json";
  Json data;
  if (!ReadAssetJson(file, data)) return nullptr;
  if (AssetKind(data) != "sky") {
    Log(file + ": a sky material is an object with \"kind\": \"sky\"");
    return nullptr;
  }
  auto sky = std::make_shared<SkyMaterial>();
  sky->name = name;
  // "kind" is passed separately because it is a key of the file that Reflect does not visit.
  LoadAssetFields(file, data, [&](FieldVisitor& v) { sky->Reflect(v); }, {"kind"});
  return sky;
}

}  // namespace vt
