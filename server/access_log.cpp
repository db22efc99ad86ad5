/*
 * Buffers log lines in memory and writes them out from one background thread. Write appends to
 * pending_ under the mutex, and FlushLoop swaps that buffer out and does its disk work unlocked.
 * Destruction sets stopping_, wakes the thread and joins it before closing the file.
 */
#include "server/access_log.h"

#include <openssl/sha.h>

#include <chrono>
#include <utility>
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
  // Started last, since the loop uses file_ without checking it.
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
  if (ownsFile_) std::fclose(file_);
}

void AccessLog::Write(std::string_view line) {
  if (!file_) return;
  std::lock_guard lock(mutex_);
  if (pending_.size() + line.size() + 1 > kMaxPending) {
    ++dropped_;
    return;
  }
  pending_.append(line);
  pending_ += '\n';
}

void AccessLog::FlushLoop() {
  std::string writing;
  std::unique_lock lock(mutex_);
  while (true) {
    // Sampled before the wait: a stop that arrives during the wait or the write leads to one more
    // round, without waiting, which writes what is left.
    const bool last = stopping_;
    if (!last) stop_.wait_for(lock, std::chrono::seconds(1));
    writing.swap(pending_);
    const size_t dropped = std::exchange(dropped_, 0);
    lock.unlock();
    if (dropped > 0) writing += "access log: " + std::to_string(dropped) + " lines dropped, the disk was too slow\n";
    std::fwrite(writing.data(), 1, writing.size(), file_);
    std::fflush(file_);
    writing.clear();
    lock.lock();
    if (last) return;
  }
}

std::string AccessLog::DeviceTag(std::string_view device) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(device.data()), device.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag;
  for (int i = 0; i < 4; ++i) {
    // High half first: byte 0x3f becomes "3f".
    tag += kHex[digest[i] >> 4];
    tag += kHex[digest[i] & 15];
  }
  return tag;
}

}  // namespace vt::server
