/*
 * Drives routines from their first run to their destruction. Start puts a coroutine in a reusable
 * record and runs it at once; its waits are stored in that record, and the frame and fixed-step
 * passes resume its leaf when a wait is due. Finish only destroys the coroutine and marks the
 * record dead, so a pass can go on looping over active_ while routines end; Compact then drops
 * dead records and frees their slots.
 */
#include "engine/time/routine_scheduler.h"

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"

namespace vt {

namespace {
RoutineRecord* RecordOf(Routine::Handle h) { return h.promise().record; }
}  // namespace

// A nested routine that ends makes its parent the leaf and jumps straight into it, so the parent
// goes on within the same resume call. A root sets done and gives control back to Resume, which
// has the frame destroyed.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.record) p.record->leaf = p.parent;
    return p.parent;
  }
  if (p.record) p.record->done = true;
  return std::noop_coroutine();
}

// The child shares the awaiting routine's record, so waits set inside it land where the scheduler
// looks. It becomes the leaf because the next Resume must continue the child, not the routine
// awaiting it.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  RoutineRecord* r = awaiting.promise().record;
  handle_.promise().record = r;
  handle_.promise().parent = awaiting;
  if (r) r->leaf = handle_;
  return handle_;
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double value) {
  if (RoutineRecord* r = RecordOf(h)) Engine::Current().routines().SetWait(r, kind, value);
}
void SetWaitPredicate(Routine::Handle h, bool (*pred)(void*), void* arg) {
  if (RoutineRecord* r = RecordOf(h)) {
    r->kind = WaitKind::kUntil;
    r->pred = pred;
    r->predArg = arg;
  }
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (RoutineRecord* r : active_) {
    if (!r->live) continue;
    if (r->root) r->root.destroy();
    r->root = {};
    r->live = false;
  }
  active_.clear();
  records_.clear();
  free_.clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  }
  // Growing a deque at its end keeps references valid, so active_ and the promise can point at
  // records while others are added.
  RoutineRecord& r = records_[index];
  // A new generation makes old handles to a reused slot stale: once it goes from 1 to 2, a handle
  // holding 1 no longer matches in Get. Wrap-around skips 0.
  const std::uint32_t generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
  r = RoutineRecord{};
  r.generation = generation;
  r.index = index;
  r.root = h;
  r.leaf = h;
  r.owner = owner;
  r.hasOwner = owner != nullptr;
  r.live = true;
  h.promise().record = &r;
  active_.push_back(&r);
  Resume(&r);
  return {index, generation};
}

RoutineRecord* RoutineScheduler::Get(RoutineHandle h) const {
  if (!h || h.index >= records_.size()) return nullptr;
  RoutineRecord* r = const_cast<RoutineRecord*>(&records_[h.index]);
  return r->live && r->generation == h.generation ? r : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Get(handle) != nullptr; }

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (RoutineRecord* r = Get(handle)) {
    // A coroutine must not be destroyed while it executes, so Resume finishes it once control is
    // back.
    if (r->running) r->stopRequested = true;  // ends at its next wait
    else Finish(r);
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (RoutineRecord* r : active_) {
    if (!r->live || !r->hasOwner) continue;
    Component* o = r->owner.get();
    // Routines whose owner is gone end too, whichever owner was asked for.
    if (o == owner || o == nullptr) {
      if (r->running) r->stopRequested = true;
      else Finish(r);
    }
  }
}

// At time 10 a wait of 1.5 seconds is due at 11.5; at frame 100 a wait of 2 frames is due at 102.
// Fractions of frames and steps are cut off.
void RoutineScheduler::SetWait(RoutineRecord* r, WaitKind kind, double value) {
  r->kind = kind;
  r->pred = nullptr;
  switch (kind) {
    case WaitKind::kSeconds:
      r->until = Time::time + value;
      r->from = Time::time;
      break;
    case WaitKind::kSecondsRealtime: r->until = Time::unscaledTime + value; break;
    case WaitKind::kFrames: r->frame = Time::frameCount + static_cast<long long>(value); break;
    case WaitKind::kFixedSteps: r->steps = static_cast<int>(value); break;
    default: break;
  }
}

void RoutineScheduler::Resume(RoutineRecord* r) {
  // Cleared before resuming because the routine sets its next wait while it runs.
  r->kind = WaitKind::kNone;
  r->running = true;
  r->leaf.resume();
  r->running = false;
  if (r->done || r->stopRequested) Finish(r);
}

void RoutineScheduler::Finish(RoutineRecord* r) {
  if (!r->live) return;
  if (r->root) r->root.destroy();
  r->root = {};
  r->leaf = {};
  r->live = false;
  needsCompact_ = true;
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::size_t w = 0;
  for (RoutineRecord* r : active_) {
    if (r->live) {
      active_[w++] = r;
    } else {
      free_.push_back(r->index);
    }
  }
  active_.resize(w);
}

void RoutineScheduler::ResumeFrameWaits() {
  // Routines started while this runs have already run to their first wait.
  const std::size_t count = active_.size();
  // Goes by index, since a resumed routine may start others and make active_ reallocate.
  for (std::size_t i = 0; i < count; ++i) {
    RoutineRecord* r = active_[i];
    if (!r->live || r->running) continue;
    if (r->hasOwner && !r->owner) {
      Finish(r);
      continue;
    }
    bool due = false;
    switch (r->kind) {
      case WaitKind::kNone: due = true; break;
      // Even a wait of 0 needs the scaled clock to move: frozen time holds every scaled wait.
      case WaitKind::kSeconds: due = Time::time >= r->until && Time::time > r->from; break;
      case WaitKind::kSecondsRealtime: due = Time::unscaledTime >= r->until; break;
      case WaitKind::kFrames: due = Time::frameCount >= r->frame; break;
      case WaitKind::kUntil: due = r->pred && r->pred(r->predArg); break;
      case WaitKind::kFixedSteps: break;
    }
    if (due) Resume(r);
  }
  Compact();
}

void RoutineScheduler::ResumeFixedStepWaits() {
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineRecord* r = active_[i];
    if (!r->live || r->running || r->kind != WaitKind::kFixedSteps) continue;
    if (r->hasOwner && !r->owner) {
      Finish(r);
      continue;
    }
    // A wait of 3 steps ends on the third pass, a wait of 0 on the next one.
    if (--r->steps <= 0) Resume(r);
  }
  Compact();
}

int RoutineScheduler::liveCount() const {
  int n = 0;
  for (const RoutineRecord* r : active_) n += r->live ? 1 : 0;
  return n;
}

}  // namespace vt
