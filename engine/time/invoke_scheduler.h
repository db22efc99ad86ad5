#pragma once
// Timed calls by name. They run on scaled time, keep firing while their object is inactive
// and die with it. Due calls run in order of due time, then of scheduling; a repeating call
// fires at most once per frame and keeps its rhythm (next due = previous due + rate). A call
// runs only once the scaled clock has moved past the moment it was scheduled (or last fired),
// so that nothing runs while time is frozen, not even a call with no delay.

#include "engine/scene/object.h"

#include <cstdint>
#include <vector>

namespace vt {

class Component;

class InvokeScheduler {
 public:
  /// Calls `method` of `owner` `delay` scaled seconds after `now`, then every `rate` seconds
  /// when rate is positive.
  void Schedule(Component* owner, int method, double now, double delay, float rate);
  /// method -1 cancels every call of the owner.
  void Cancel(const Component* owner, int method);
  bool IsPending(const Component* owner, int method) const;
  /// Runs the calls due at `now`; calls scheduled while this runs wait for the next frame.
  void RunDue(double now);
  int pendingCount() const;
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    double due;
    double armedAt;  // clock when scheduled or last fired: the call waits for the clock to pass it
    std::uint64_t seq;
    float rate;  // <= 0: once
    Ref<Component> owner;
    const Component* ownerRaw;
    int method;
    bool cancelled;
  };
  std::vector<Entry> entries_;
  std::vector<std::size_t> due_;
  std::uint64_t nextSeq_ = 1;
};

}  // namespace vt
