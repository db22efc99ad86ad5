/*
 * Keeps downloads on disk, one file per name and version. Fetch() either answers from the disk or
 * starts an HTTP request, and the CacheFetch it returns finishes the job: its IsDone() notices the
 * reply, stores it through a short-lived DownloadCache on the same directory and records the
 * error, if any. Nothing is written until somebody calls IsDone().
 */
#include "engine/net/download_cache.h"

#include "engine/base/log.h"

#include <fcntl.h>
#include <unistd.h>

namespace vt {

bool CacheFetch::IsDone() {
  // A finished fetch keeps answering true; one without a request or with a reply still on its way
  // answers false.
  if (done_ || !request_ || !request_->IsDone()) return done_;
  done_ = true;
  if (!request_->error().empty()) {
    error_ = request_->error();
  } else if (request_->text().empty()) {
    // An empty reply counts as a failure, so no zero-length file enters the cache.
    error_ = "empty download";
  } else {
    DownloadCache cache(dir_);
    cache.Store(name_, version_, request_->text(), &error_);
  }
  if (!error_.empty()) Log("download of " + request_->url() + " failed: " + error_);
  request_.reset();
  return true;
}

float CacheFetch::progress() const { return done_ ? 1.0f : request_ ? request_->progress() : 0.0f; }

std::filesystem::path DownloadCache::FileFor(const std::string& name, int version) const {
  // Name "map" at version 3 gives "map.v3"; Store() writes it as "map.v3.part" first.
  return dir_ / (name + ".v" + std::to_string(version));
}

std::optional<std::filesystem::path> DownloadCache::Cached(const std::string& name, int version) const {
  std::error_code ec;
  const auto file = FileFor(name, version);
  if (std::filesystem::is_regular_file(file, ec)) return file;
  return std::nullopt;
}

bool DownloadCache::Store(const std::string& name, int version, const std::string& bytes, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const auto file = FileFor(name, version);
  const auto temp = dir_ / (name + ".v" + std::to_string(version) + ".part");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool ok = fd >= 0;
  std::size_t written = 0;
  // write() may take fewer bytes than asked, so each pass goes on from where the last one stopped.
  while (ok && written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) ok = false;
    else written += static_cast<std::size_t>(n);
  }
  if (fd >= 0) {
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
  }
  if (ok) {
    std::filesystem::rename(temp, file, ec);
    ok = !ec;
  }
  if (!ok) {
    std::filesystem::remove(temp, ec);
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  // Older versions of this name are no longer needed.
  for (auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    const std::string f = entry.path().filename().string();
    // After storing "map" at version 3, "map.v2" is removed, while "map.v3" and "map.v4.part"
    // stay.
    if (f.rfind(name + ".v", 0) == 0 && entry.path() != file && f.find(".part") == std::string::npos)
      std::filesystem::remove(entry.path(), ec);
  }
  return true;
}

std::shared_ptr<CacheFetch> DownloadCache::Fetch(const std::string& url, const std::string& name, int version) {
  auto fetch = std::make_shared<CacheFetch>();
  if (auto cached = Cached(name, version)) {
    fetch->path_ = *cached;
    // A hit is done from the start and never gets a request.
    fetch->done_ = true;
    return fetch;
  }
  fetch->request_ = HttpRequest::Get(url, {.connectTimeout = 10, .totalTimeout = 120});
  fetch->dir_ = dir_;
  fetch->name_ = name;
  fetch->version_ = version;
  fetch->path_ = FileFor(name, version);
  return fetch;
}

}  // namespace vt
