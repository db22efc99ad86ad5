#pragma once
// Wall-clock time for the service. Everything that depends on the date (weeks, days, rate
// limits) reads it through this interface so that tests can move time by hand.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace vt::server {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Milliseconds since the Unix epoch (UTC).
  virtual int64_t NowMillis() const = 0;
  int64_t NowSeconds() const {
    int64_t ms = NowMillis();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  }
};

class SystemClock final : public Clock {
 public:
  int64_t NowMillis() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

/// A clock that only moves when told to; safe to move from another thread.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t startSeconds) : millis_(startSeconds * 1000) {}
  int64_t NowMillis() const override { return millis_.load(); }
  void SetSeconds(int64_t seconds) { millis_.store(seconds * 1000); }
  void AdvanceMillis(int64_t ms) { millis_.fetch_add(ms); }

 private:
  std::atomic<int64_t> millis_;
};

}  // namespace vt::server
