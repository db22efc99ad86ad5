#pragma once
// The package of track pieces: the chunk templates by name, with a version. It is built from
// assets/chunks/ (package.json names the templates in order and gives the version; each
// template is <name>.json, an object node) by tools/package_builder, served by the web
// service, and the same content is built into the game for offline play.
//
// File format: {"format": "velvetrack-terrain", "version": N, "templates": {"<name>": node}}.

#include "engine/scene/data_loader.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vt {

class TerrainPackage {
 public:
  static constexpr const char* kFormat = "velvetrack-terrain";

  /// Reads assets/chunks (or another folder of the same shape).
  static std::shared_ptr<TerrainPackage> FromFolder(const std::filesystem::path& folder, std::string& error);
  /// Reads a package file; null with a message when it is not one.
  static std::shared_ptr<TerrainPackage> FromText(const std::string& text, std::string& error);
  static std::shared_ptr<TerrainPackage> FromFile(const std::filesystem::path& file, std::string& error);
  std::string Serialize() const;

  int version = 0;
  /// Template names in package order.
  std::vector<std::string> names;
  const Json* Find(const std::string& name) const;
  /// The chunk code a template carries (its TerrainInformation's codeTerrain); empty when it
  /// carries none.
  std::string CodeOf(const std::string& name) const;

 private:
  std::map<std::string, Json> templates_;
};

/// The package built into the game: assets/chunks of the content folder.
std::shared_ptr<TerrainPackage> BuiltInTerrainPackage();

}  // namespace vt
