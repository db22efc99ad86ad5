/*
 * Grants or refuses one request per call by keeping a token bucket for each key, credited for
 * elapsed time by Refill and spent by Allow under its shard's lock.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace vt::server {

void RateLimiter::Refill(Bucket& bucket, int64_t now) const {
  // A clock that steps back neither removes tokens nor moves updatedMillis.
  if (now > bucket.updatedMillis) {
    // At 2 per second, 1500 ms add 3 tokens.
    const double gained = static_cast<double>(now - bucket.updatedMillis) / 1000.0 * setting_.perSecond;
    bucket.tokens = std::min(setting_.burst, bucket.tokens + gained);
    bucket.updatedMillis = now;
  }
}

bool RateLimiter::Allow(std::string_view key) {
  if (!setting_.Enabled()) return true;
  const int64_t now = clock_.NowMillis();
  Shard& shard = shards_[std::hash<std::string_view>{}(key) % kShards];
  std::lock_guard lock(shard.mutex);
  if (shard.buckets.size() > kSweepAbove) {
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
      Refill(it->second, now);
      // A full bucket can go: its key would start again with the same burst.
      it = it->second.tokens >= setting_.burst ? shard.buckets.erase(it) : std::next(it);
    }
  }
  auto [it, inserted] = shard.buckets.try_emplace(std::string(key));
  Bucket& bucket = it->second;
  if (inserted) {
    bucket.tokens = setting_.burst;
    bucket.updatedMillis = now;
  }
  Refill(bucket, now);
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

}  // namespace vt::server
