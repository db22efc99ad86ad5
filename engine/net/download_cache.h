#pragma once
// A versioned download cache: a file fetched once per version and kept on disk. Writes are
// atomic (a temporary file, flushed, then renamed), so a crash never leaves a half file under
// the real name; older versions of the same name are removed once a newer one is in.

#include "engine/net/http.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vt {

class DownloadCache;

/// A fetch in progress; done once the file is on disk (or it failed). Asking IsDone() moves it
/// along, so a routine can simply wait on it.
class CacheFetch {
 public:
  bool IsDone();
  float progress() const;
  /// Empty on success.
  const std::string& error() const { return error_; }
  /// The cached file once done without error.
  const std::filesystem::path& path() const { return path_; }

 private:
  friend class DownloadCache;
  std::shared_ptr<HttpRequest> request_;
  std::filesystem::path dir_;
  std::string name_;
  int version_ = 0;
  std::filesystem::path path_;
  std::string error_;
  bool done_ = false;
};

class DownloadCache {
 public:
  explicit DownloadCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  /// The cached file of a name at a version, if it is there.
  std::optional<std::filesystem::path> Cached(const std::string& name, int version) const;
  /// Returns the cached file at once when present; otherwise downloads it.
  std::shared_ptr<CacheFetch> Fetch(const std::string& url, const std::string& name, int version);
  /// Stores bytes under a name and version (atomically). False when the disk refuses.
  bool Store(const std::string& name, int version, const std::string& bytes, std::string* error = nullptr);
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path FileFor(const std::string& name, int version) const;
  std::filesystem::path dir_;
};

}  // namespace vt
