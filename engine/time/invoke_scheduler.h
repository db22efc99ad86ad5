#pragma once
// Timed calls by name. They run on scaled time, keep firing while their object is inactive
// and die with it. Due calls run in order of due time, then of scheduling; a repeating call
// fires at most once per frame and keeps its rhythm (next due = previous due + rate).

#include "engine/scene/object.h"

#include <cstdint>
#include <vector>

namespace vt {

class Component;

class InvokeScheduler {
 public:
  void Schedule(Component* owner, int method, double due, float rate);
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
