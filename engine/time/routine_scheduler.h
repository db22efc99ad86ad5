#pragma once
// Keeps the started routines and resumes them when their waits end.

#include "engine/scene/object.h"
#include "engine/time/routine.h"

#include <deque>
#include <vector>

namespace vt {

class Component;

struct RoutineRecord {
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost running routine: resumed when its wait ends
  Ref<Component> owner;
  bool hasOwner = false;
  WaitKind kind = WaitKind::kNone;
  double until = 0;          // seconds waits: the clock value to reach
  double from = 0;           // seconds waits: the clock when the wait began, which must move on
  long long frame = 0;       // frame waits: the frame to reach
  int steps = 0;             // fixed-step waits: steps still to go
  bool (*pred)(void*) = nullptr;
  void* predArg = nullptr;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  bool live = false;
  std::uint32_t generation = 0;
  std::uint32_t index = 0;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine until its first wait; owner may be null for engine-owned routines.
  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;

  /// After Update: seconds, frame and predicate waits that have ended.
  void ResumeFrameWaits();
  /// After each physics step: fixed-step waits.
  void ResumeFixedStepWaits();

  int liveCount() const;
  void Clear();

  // Used by the awaiters.
  void SetWait(RoutineRecord* r, WaitKind kind, double value);

 private:
  RoutineRecord* Get(RoutineHandle h) const;
  void Resume(RoutineRecord* r);
  void Finish(RoutineRecord* r);
  void Compact();

  std::deque<RoutineRecord> records_;
  std::vector<std::uint32_t> free_;
  std::vector<RoutineRecord*> active_;  // in start order
  bool needsCompact_ = false;
};

}  // namespace vt
