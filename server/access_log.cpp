#include "server/access_log.h"

#include <openssl/sha.h>

#include <chrono>
#include <stdexcept>

namespace vt::server {

AccessLog::AccessLog(const std::string& target) {
  if (target == "off") return;
  if (target == "-") {
    file_ = stdout;
  } else {
    file_ = std::fopen(target.c_str(), "a");
    if (!file_) throw std::runtime_error("cannot open the access log " + target);
    ownsFile_ = true;
  }
  // Full buffering: a busy server writes whole blocks; the flusher bounds the delay.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  flusher_ = std::thread([this] { FlushLoop(); });
}

AccessLog::~AccessLog() {
  if (!file_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  flusher_.join();
  std::fflush(file_);
  if (ownsFile_) std::fclose(file_);
}

void AccessLog::Write(std::string_view line) {
  if (!file_) return;
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
}

void AccessLog::FlushLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    stop_.wait_for(lock, std::chrono::seconds(1));
    std::fflush(file_);
  }
}

std::string AccessLog::DeviceTag(std::string_view device) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(device.data()), device.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag;
  for (int i = 0; i < 4; ++i) {
    tag += kHex[digest[i] >> 4];
    tag += kHex[digest[i] & 15];
  }
  return tag;
}

}  // namespace vt::server
