#pragma once
// One line per request. Device identifiers never appear in clear: a request that carries one
// is tagged with a short digest of it, enough to follow one player through the log.

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace vt::server {

class AccessLog {
 public:
  /// `target`: a file (appended to), "-" for standard output, "off" for none.
  explicit AccessLog(const std::string& target);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  bool Enabled() const { return file_ != nullptr; }
  /// Appends `line` and a line feed. Lines are written out by a thread of their own at least
  /// once a second, so a slow disk never holds up a request; past kMaxPending bytes waiting,
  /// lines are dropped and the number dropped is logged.
  void Write(std::string_view line);

  static constexpr size_t kMaxPending = 16 << 20;

  /// The first 8 hexadecimal digits of the SHA-256 of a device identifier.
  static std::string DeviceTag(std::string_view device);

 private:
  void FlushLoop();

  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  std::mutex mutex_;
  std::string pending_;
  size_t dropped_ = 0;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread flusher_;
};

}  // namespace vt::server
