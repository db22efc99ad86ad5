/*
 * Loads, checks and writes a set of chunk templates, kept as JSON nodes under their names.
 * FromFolder reads a manifest and one file per template, while FromText takes everything from a
 * single document and FromFile wraps it with file reading. A loader hands out its package only
 * after all checks pass; otherwise it returns null and leaves a message in error. Serialize writes
 * the shape FromText accepts, with the names in an array of their own because the sorted map does
 * not keep package order.
 */
#include "world/terrain_package.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/scene/json_reader.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace vt {

std::shared_ptr<TerrainPackage> TerrainPackage::FromFolder(const std::filesystem::path& folder, std::string& error) {
  Json manifest;
  if (!ReadJsonFile((folder / "package.json").string(), manifest, error)) return nullptr;
  auto names = manifest.find("templates");
  auto version = manifest.find("version");
  if (names == manifest.end() || !names->is_array() || version == manifest.end() || !version->is_number_integer()) {
    error = (folder / "package.json").string() + ": needs \"version\" (integer) and \"templates\" (names)";
    return nullptr;
  }
  auto p = std::make_shared<TerrainPackage>();
  p->version = version->get<int>();
  for (const Json& n : *names) {
    if (!n.is_string()) {
      error = (folder / "package.json").string() + ": template names must be strings";
      return nullptr;
    }
    const std::string name = n.get<std::string>();
    Json node;
    if (!ReadJsonFile((folder / (name + ".json")).string(), node, error)) return nullptr;
    if (!node.is_object()) {
      error = (folder / (name + ".json")).string() + ": a template must be an object node";
      return nullptr;
    }
    // A repeated name would stand twice in names but once in the map, so the two would no longer
    // match.
    if (p->templates_.count(name)) {
      error = (folder / "package.json").string() + ": template " + name + " is listed twice";
      return nullptr;
    }
    p->names.push_back(name);
    p->templates_[name] = std::move(node);
  }
  return p;
}

std::shared_ptr<TerrainPackage> TerrainPackage::FromText(const std::string& text, std::string& error) {
  // The package comes from the web service: nothing about its shape is trusted.
  Json doc;
  std::string parseError;
  if (!ParseJson(text, doc, parseError)) {
    error = "not a track package: " + parseError;
    return nullptr;
  }
  // For a document that is not an object, end() is only a placeholder; the next condition tests
  // is_object first and never dereferences it.
  const auto format = doc.is_object() ? doc.find("format") : doc.end();
  if (!doc.is_object() || format == doc.end() || !format->is_string() || format->get<std::string>() != kFormat) {
    error = "not a track package";
    return nullptr;
  }
  auto version = doc.find("version");
  auto templates = doc.find("templates");
  auto order = doc.find("names");
  // The version is compared as a 64-bit number before it is read as int, so 3000000000 is refused
  // instead of being narrowed.
  if (version == doc.end() || !version->is_number_integer() || templates == doc.end() || !templates->is_object() ||
      order == doc.end() || !order->is_array() || version->get<std::int64_t>() < 0 ||
      version->get<std::int64_t>() > std::numeric_limits<int>::max()) {
    error = "track package without version, names or templates";
    return nullptr;
  }
  auto p = std::make_shared<TerrainPackage>();
  p->version = version->get<int>();
  for (const Json& n : *order) {
    // The string test comes first because get<std::string> throws on other types.
    if (!n.is_string() || !templates->contains(n.get<std::string>())) {
      error = "track package names a template it does not hold";
      return nullptr;
    }
    p->names.push_back(n.get<std::string>());
  }
  // All templates are copied, also those the order array leaves out, so Find can return one that
  // is not in names.
  for (auto it = templates->begin(); it != templates->end(); ++it) {
    if (!it.value().is_object()) {
      error = "track package template " + it.key() + " is not an object node";
      return nullptr;
    }
    p->templates_[it.key()] = it.value();
  }
  return p;
}

std::shared_ptr<TerrainPackage> TerrainPackage::FromFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto p = FromText(ss.str(), error);
  // FromText knows nothing of the file, so the path is put in front of its message here.
  if (!p) error = file.string() + ": " + error;
  return p;
}

std::string TerrainPackage::Serialize() const {
  Json doc = Json::object();
  doc["format"] = kFormat;
  doc["version"] = version;
  doc["names"] = names;
  Json t = Json::object();
  for (const auto& [name, node] : templates_) t[name] = node;
  doc["templates"] = std::move(t);
  return doc.dump();
}

// The pointer leads into templates_, so it is valid only while the package lives and the entry
// stays in place.
const Json* TerrainPackage::Find(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

std::string TerrainPackage::CodeOf(const std::string& name) const {
  const Json* node = Find(name);
  // Without a node the iterator is a mere default; the !node test below comes first, so it is
  // never compared.
  const auto components = node ? node->find("components") : Json::const_iterator{};
  if (!node || components == node->end() || !components->is_array()) return {};
  for (const Json& c : *components) {
    // A component without a type yields a null value here, which differs from the string, so it is
    // skipped. The first TerrainInformation decides: if its code is absent or not a string, the
    // result is empty and later components are not looked at.
    if (!c.is_object() || c.value("type", Json()) != "TerrainInformation") continue;
    const auto code = c.find("codeTerrain");
    return code != c.end() && code->is_string() ? code->get<std::string>() : std::string();
  }
  return {};
}

std::shared_ptr<TerrainPackage> BuiltInTerrainPackage() {
  static std::shared_ptr<TerrainPackage> package;
  // A failed load leaves the pointer null, so the next call tries again and logs again; after a
  // success all callers share one package.
  if (!package) {
    std::string error;
    package = TerrainPackage::FromFolder(AssetPath("chunks"), error);
    if (!package) Log("built-in track package: " + error);
  }
  return package;
}

}  // namespace vt
