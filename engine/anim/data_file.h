#pragma once
// Shared by the clip and controller readers: strict key checks and loading a named file
// from an assets folder with its problems logged, one line each.

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/scene/data_loader.h"

#include <memory>
#include <string>
#include <vector>

namespace vt::anim_data {

/// Reports every key of `object` that is not in `keys`; false when there was one.
inline bool CheckKeys(const Json& object, std::initializer_list<const char*> keys, const std::string& where,
                      std::vector<std::string>& errors) {
  bool ok = true;
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) {
      errors.push_back(where + ": unknown key \"" + it.key() + "\"");
      ok = false;
    }
  }
  return ok;
}

/// assets/<folder>/<name>.json through T::FromJson; null when the file cannot be read.
template <class T>
std::shared_ptr<T> LoadNamed(const char* folder, const std::string& name) {
  const std::string relative = std::string(folder) + "/" + name + ".json";
  Json json;
  std::string error;
  if (!ReadJsonFile(AssetPath(relative).string(), json, error)) {
    Log("animation: " + error);
    return nullptr;
  }
  std::vector<std::string> errors;
  auto made = T::FromJson(json, name, errors);
  for (const std::string& e : errors) Log("animation: " + relative + ": " + e);
  return made;
}

}  // namespace vt::anim_data
