/*
 * Builds the in-memory content at start: avatars first, then the optional package with its
 * version, then the store links. LoadContent stops at the first bad input by throwing ConfigError,
 * so a returned Content has at least one avatar and links that have all passed IsLinkText. A
 * missing package at a path nobody asked for is the exception and yields only a warning.
 */
#include "server/content.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/form.h"

namespace vt::server {
namespace {

namespace fs = std::filesystem;

// A picture at most this large is a sane avatar; anything bigger is a mistake in the folder.
constexpr uintmax_t kMaxAvatarBytes = 1 << 20;

// Binary mode keeps the bytes as they are on disk. A file that won't open gives nullopt, while an
// empty one gives an empty string, so callers can tell the two apart.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Avatar files are named by a character code: three digits and ".jpg".
bool IsAvatarName(const std::string& name) {
  // The size test must come first: it makes the substr and the three index reads valid.
  return name.size() == 7 && name.substr(3) == ".jpg" && std::isdigit(static_cast<unsigned char>(name[0])) &&
         std::isdigit(static_cast<unsigned char>(name[1])) && std::isdigit(static_cast<unsigned char>(name[2]));
}

// Byte-wise check: spaces, control characters and anything outside ASCII fail, so an international
// address must arrive already encoded.
bool IsLinkText(const std::string& link) {
  if (link.rfind("https://", 0) != 0 && link.rfind("http://", 0) != 0) return false;
  if (link.size() > 2000) return false;
  for (unsigned char c : link) {
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return true;
}

}  // namespace

// Folds the upper half of a 64-bit hash onto the lower and masks it to 32 bits; a result of 0
// becomes 1.
int64_t PackageVersionOf(const std::string& bytes) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  const int64_t version = static_cast<int64_t>((hash ^ (hash >> 32)) & kMaxPackageVersion);
  return version == 0 ? 1 : version;
}

Content LoadContent(const Settings& settings, std::vector<std::string>& warnings) {
  Content content;

  std::error_code error;
  if (!fs::is_directory(settings.avatarDir, error)) {
    throw ConfigError("the avatar folder " + settings.avatarDir.string() + " does not exist");
  }
  // If the folder can't be opened, `error` turns this into an empty loop and the check for no
  // avatars below reports it.
  for (const auto& entry : fs::directory_iterator(settings.avatarDir, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || !IsAvatarName(name)) continue;
    if (entry.file_size() > kMaxAvatarBytes) throw ConfigError("the avatar " + entry.path().string() + " is too large");
    auto bytes = ReadFile(entry.path());
    if (!bytes) throw ConfigError("cannot read " + entry.path().string());
    content.avatars.emplace(name, std::move(*bytes));
    content.avatarFiles.insert(name);
  }
  if (content.avatars.empty()) {
    throw ConfigError("the avatar folder " + settings.avatarDir.string() + " holds no NNN.jpg pictures");
  }

  if (fs::exists(settings.package, error)) {
    content.package = ReadFile(settings.package);
    if (!content.package) throw ConfigError("cannot read the package " + settings.package.string());
    // An operator's version wins, even 0.
    content.packageVersion = settings.packageVersion.value_or(PackageVersionOf(*content.package));
  } else if (settings.packageGiven) {
    throw ConfigError("the package " + settings.package.string() + " does not exist");
  } else {
    warnings.push_back("no track package at " + settings.package.string() +
                       "; the package and its version answer 404 until one is installed");
  }

  const auto links = ReadFile(settings.storeLinks);
  if (!links) throw ConfigError("cannot read the store link table " + settings.storeLinks.string());
  // With exceptions off, malformed JSON comes back as a discarded value, which the next check
  // turns into a ConfigError.
  const auto table = nlohmann::json::parse(*links, nullptr, false);
  if (table.is_discarded() || !table.is_object()) {
    throw ConfigError(settings.storeLinks.string() + ": expected a JSON object of index -> link");
  }
  for (const auto& [key, value] : table.items()) {
    const auto index = ParseInteger(key);
    if (!index || !value.is_string() || !IsLinkText(value.get<std::string>())) {
      throw ConfigError(settings.storeLinks.string() + ": entry \"" + key +
                        "\" must map a whole number to an http(s) link without spaces");
    }
    content.storeLinks[*index] = value.get<std::string>();
  }
  return content;
}

}  // namespace vt::server
