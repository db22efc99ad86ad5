#pragma once
// Files the service hands out as they are: the default avatar pictures, the track package and
// its version, and the store link table. Loaded once at start.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/daily_sets.h"
#include "server/settings.h"

namespace vt::server {

struct Content {
  std::map<std::string, std::string, std::less<>> avatars;  ///< "001.jpg" -> JPEG bytes
  std::set<std::string, std::less<>> avatarFiles;
  std::optional<std::string> package;
  int64_t packageVersion = 0;
  std::map<int64_t, std::string> storeLinks;
};

/// Throws ConfigError for files that are there but wrong; adds a warning for optional ones that
/// are missing.
Content LoadContent(const Settings& settings, std::vector<std::string>& warnings);

/// Package versions span the game's range, 0 to 4294967295.
constexpr int64_t kMaxPackageVersion = 4294967295;

/// The version announced for a package when the operator gives none: a 32-bit digest of its
/// bytes, never 0, so that any change of the file makes the game fetch it again.
int64_t PackageVersionOf(const std::string& bytes);

}  // namespace vt::server
