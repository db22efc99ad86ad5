#pragma once
// Token buckets by key (a client address or a device). Kept in memory per process.

#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/clock.h"
#include "server/settings.h"

namespace vt::server {

class RateLimiter {
 public:
  RateLimiter(RateSetting setting, const Clock& clock) : setting_(setting), clock_(clock) {}

  /// Takes one token from `key`'s bucket; false when it is empty. Always true when disabled.
  bool Allow(std::string_view key);

 private:
  struct Bucket {
    double tokens = 0;
    int64_t updatedMillis = 0;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  static constexpr size_t kShards = 16;
  // A shard drops its full buckets when it grows past this many keys.
  static constexpr size_t kSweepAbove = 50000;

  void Refill(Bucket& bucket, int64_t now) const;

  RateSetting setting_;
  const Clock& clock_;
  std::array<Shard, kShards> shards_;
};

}  // namespace vt::server
