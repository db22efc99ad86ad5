/*
 * Keeps timed calls in a flat list that RunDue scans, sorts and fires. Cancelling only marks an
 * entry; marked entries and those whose owner is gone are erased at the end of RunDue, because
 * due_ holds indices into the list.
 */
#include "engine/time/invoke_scheduler.h"

#include "engine/scene/component.h"

#include <algorithm>

namespace vt {

void InvokeScheduler::Schedule(Component* owner, int method, double now, double delay, float rate) {
  entries_.push_back({now + std::max(0.0, delay), now, nextSeq_++, rate, Ref<Component>(owner), owner, method, false});
}

void InvokeScheduler::Cancel(const Component* owner, int method) {
  for (Entry& e : entries_)
    if (e.ownerRaw == owner && (method < 0 || e.method == method)) e.cancelled = true;
}

bool InvokeScheduler::IsPending(const Component* owner, int method) const {
  for (const Entry& e : entries_)
    if (!e.cancelled && e.ownerRaw == owner && (method < 0 || e.method == method) && e.owner) return true;
  return false;
}

int InvokeScheduler::pendingCount() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.cancelled ? 0 : 1;
  return n;
}

void InvokeScheduler::RunDue(double now) {
  const std::uint64_t passSeq = nextSeq_;
  due_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.cancelled && e.due <= now && now > e.armedAt && e.seq < passSeq) due_.push_back(i);
  }
  std::sort(due_.begin(), due_.end(), [this](std::size_t a, std::size_t b) {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    return x.due != y.due ? x.due < y.due : x.seq < y.seq;
  });
  // Indices stay valid: calls made while running only append to entries_.
  for (std::size_t i : due_) {
    Entry& e = entries_[i];
    // A call that ran earlier in this pass may have cancelled this one.
    if (e.cancelled) continue;
    Component* c = e.owner.get();
    if (!c) {
      e.cancelled = true;
      continue;
    }
    // The call below may schedule more and reallocate entries_, so e must not be used after it.
    // Updating the entry first also lets a method cancel its own repetition.
    const int method = e.method;
    if (e.rate > 0) {
      // Steps from the due time, not from now: due 1.0 with rate 0.5, run at 1.2, is next due at
      // 1.5.
      e.due += e.rate;
      e.armedAt = now;
      e.seq = nextSeq_++;
    } else {
      e.cancelled = true;
    }
    c->Type().methods[method].call(c, MethodArg{});
  }
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.owner; });
}

}  // namespace vt
