#pragma once
// The track package as the web service hands it out: its version reply, and the copy of it kept
// in the data folder with the version it arrived as. The copy and its version change together,
// and only for a complete package: a failed, truncated or unusable download leaves both alone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

class Preferences;

/// Versions span 0 to 4294967295.
using PackageVersion = std::uint32_t;

/// The version a "GetVersion" reply names ("version: N", spaces, a colon without its space and
/// trailing text after a space are forgiven); none when the reply names none: empty, without
/// "version", no digits, digits run into other text, a sign, or a number past the range.
std::optional<PackageVersion> ParsePackageVersion(std::string_view reply);

class PackageCache {
 public:
  /// The file is `name` in `dir`; its version is kept in `prefs`.
  PackageCache(std::filesystem::path dir, std::string name, Preferences& prefs);

  /// The version of the kept copy; none when no complete package was ever kept. Reads the
  /// decimal text written by Store, and the integer an older game wrote.
  std::optional<PackageVersion> StoredVersion() const;
  /// The kept copy's bytes; none when there is none or it cannot be read.
  std::optional<std::string> Load() const;
  /// Keeps bytes as the copy of a version: the file is replaced atomically, then the version is
  /// saved. False with a reason when the disk refuses (the old copy and version then stay).
  bool Store(PackageVersion version, const std::string& bytes, std::string& error);

 private:
  std::filesystem::path dir_;
  std::string name_;
  Preferences& prefs_;
};

}  // namespace vt
