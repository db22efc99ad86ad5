/*
 * Keeps one list of animated components for the whole process and advances it when the engine
 * calls the system. Components add and remove themselves, each remembering its own slot so that
 * leaving needs no search. Slots emptied by leaving are packed away after a walk. Nothing here
 * locks, so all of it belongs on one thread.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animated.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/time/time.h"

#include <algorithm>
#include <vector>

namespace vt {

namespace {
struct ListState {
  std::vector<Animated*> items;
  bool walking = false;
  bool holes = false;
  ListState() { items.reserve(1024); }
};
ListState& List() {
  static ListState list;
  return list;
}
}  // namespace

void Animated::JoinAnimationList() {
  if (listIndex_ >= 0) return;
  ListState& l = List();
  listIndex_ = static_cast<int>(l.items.size());
  l.items.push_back(this);
}

void Animated::LeaveAnimationList() {
  if (listIndex_ < 0) return;
  ListState& l = List();
  // Only the slot is cleared, so that a walk in progress is never disturbed.
  l.items[listIndex_] = nullptr;
  l.holes = true;
  listIndex_ = -1;
}

void AnimationList::AdvanceAll(float scaledDelta, float unscaledDelta) {
  ListState& l = List();
  // An AdvanceAll called from inside a component's advance does nothing, so no component moves
  // twice.
  if (l.walking) return;
  l.walking = true;
  // Components that join during the walk start next frame.
  const std::size_t n = l.items.size();
  // Indexing is required, since a join during the walk may reallocate the vector and invalidate
  // iterators.
  for (std::size_t i = 0; i < n; ++i)
    if (Animated* a = l.items[i]) a->AdvanceAnimation(scaledDelta, unscaledDelta);
  l.walking = false;
  if (l.holes) {
    std::erase(l.items, nullptr);
    // [A, null, C] packs to [A, C], so C's index must drop from 2 to 1, or leaving would clear the
    // wrong slot.
    for (std::size_t i = 0; i < l.items.size(); ++i) l.items[i]->listIndex_ = static_cast<int>(i);
    l.holes = false;
  }
}

int AnimationList::Count() {
  int n = 0;
  for (Animated* a : List().items) n += a ? 1 : 0;
  return n;
}

void RegisterAnimationComponents() {
  RegisterComponent<Animation>();
  RegisterComponent<Animator>();
  Assets<AnimationClip>::SetLoader([](const std::string& name) { return AnimationClip::Load(name); });
  Assets<AnimatorController>::SetLoader([](const std::string& name) { return AnimatorController::Load(name); });
}

AnimationSystem::AnimationSystem() { RegisterAnimationComponents(); }

void AnimationSystem::AdvanceAnimation() {
  const float unscaled = std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
  AnimationList::AdvanceAll(Time::deltaTime, unscaled);
}

}  // namespace vt
