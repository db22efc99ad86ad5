#include "online/package_cache.h"

#include "engine/net/download_cache.h"
#include "engine/store/preferences.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace vt {

namespace {
// Where the version of the kept copy is saved, as decimal text. Older games saved it as an
// integer under the same key.
constexpr const char* kVersionKey = "AssetVersion";
// The cache's own version slot holds an int, too small for package versions: the file keeps
// slot 0 and its version lives with the player's values.
constexpr int kCacheSlot = 0;
constexpr std::size_t kMaxVersionDigits = 10;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view SkipSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::optional<PackageVersion> ParseDecimal(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxVersionDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > std::numeric_limits<PackageVersion>::max()) return std::nullopt;
  return static_cast<PackageVersion>(value);
}
}  // namespace

std::optional<PackageVersion> ParsePackageVersion(std::string_view reply) {
  constexpr std::string_view kWord = "version";
  const std::size_t at = reply.find(kWord);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = reply.substr(at);
  // Each "version" word is followed by an optional colon; a repeated prefix is read through.
  while (rest.substr(0, kWord.size()) == kWord) {
    rest = SkipSpaces(rest.substr(kWord.size()));
    if (!rest.empty() && rest.front() == ':') rest = SkipSpaces(rest.substr(1));
  }
  std::size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  return ParseDecimal(rest.substr(0, end));
}

PackageCache::PackageCache(std::filesystem::path dir, std::string name, Preferences& prefs)
    : dir_(std::move(dir)), name_(std::move(name)), prefs_(prefs) {}

std::optional<PackageVersion> PackageCache::StoredVersion() const {
  if (!prefs_.HasKey(kVersionKey)) return std::nullopt;
  const std::string text = prefs_.GetString(kVersionKey, "");
  if (!text.empty()) return ParseDecimal(text);
  // Not text: the integer of an older game, never negative when it wrote it.
  const int old = prefs_.GetInt(kVersionKey, -1);
  if (old < 0) return std::nullopt;
  return static_cast<PackageVersion>(old);
}

std::optional<std::string> PackageCache::Load() const {
  const auto file = DownloadCache(dir_).Cached(name_, kCacheSlot);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool PackageCache::Store(PackageVersion version, const std::string& bytes, std::string& error) {
  if (!DownloadCache(dir_).Store(name_, kCacheSlot, bytes, &error)) return false;
  // After the file: a crash in between leaves a newer file under the older version, which
  // only fetches the package once more.
  prefs_.SetString(kVersionKey, std::to_string(version));
  prefs_.Save();
  return true;
}

}  // namespace vt
