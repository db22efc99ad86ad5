#pragma once
// Routines: C++20 coroutines owned by a component. A routine runs at once until its first
// wait, then resumes when the wait ends:
//   co_await WaitSeconds(s)      scaled time (frozen at time scale 0)
//   co_await WaitSecondsRealtime(s)
//   co_await WaitFrames(n)       n frames later, after Update (NextFrame() is one frame)
//   co_await WaitFixedSteps(n)   after the n-th physics step from now
//   co_await WaitUntil(pred)     checked every frame after Update
//   co_await WaitRequest(req)    until req.IsDone()
//   co_await OtherRoutine()      runs another routine to its end
// Routines keep running while their object is inactive, end when it is destroyed, and can be
// stopped by handle. Their frames come from a pool, so a warm game allocates nothing here.

#include "engine/base/frame_allocator.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace vt {

struct RoutineRecord;

enum class WaitKind : std::uint8_t { kNone, kSeconds, kSecondsRealtime, kFrames, kFixedSteps, kUntil };

class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<> parent;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    static void* operator new(std::size_t n) { return PoolAllocate(n); }
    static void operator delete(void* p, std::size_t n) { PoolFree(p, n); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Identifies a started routine; stale handles are ignored.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double value);
void SetWaitPredicate(Routine::Handle h, bool (*pred)(void*), void* arg);
}  // namespace detail

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::SetWait(h, WaitKind::kSeconds, seconds); }
  void await_resume() const noexcept {}
};

struct WaitSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::SetWait(h, WaitKind::kSecondsRealtime, seconds); }
  void await_resume() const noexcept {}
};

struct WaitFrames {
  int frames;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::SetWait(h, WaitKind::kFrames, frames); }
  void await_resume() const noexcept {}
};
inline WaitFrames NextFrame() { return {1}; }

struct WaitFixedSteps {
  int steps;
  bool await_ready() const noexcept { return steps <= 0; }
  void await_suspend(Routine::Handle h) const noexcept { detail::SetWait(h, WaitKind::kFixedSteps, steps); }
  void await_resume() const noexcept {}
};

/// The predicate lives in the suspended routine's frame, so nothing is allocated.
template <class Pred>
struct WaitUntil {
  Pred pred;
  explicit WaitUntil(Pred p) : pred(std::move(p)) {}
  bool await_ready() { return pred(); }
  void await_suspend(Routine::Handle h) noexcept {
    detail::SetWaitPredicate(h, [](void* self) -> bool { return static_cast<WaitUntil*>(self)->pred(); }, this);
  }
  void await_resume() const noexcept {}
};

/// Waits for anything with IsDone() (the network layer's requests).
template <class Request>
auto WaitRequest(Request& request) {
  return WaitUntil([&request] { return request.IsDone(); });
}

}  // namespace vt
