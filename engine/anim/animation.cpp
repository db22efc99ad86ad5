/*
 * Passes play, fade and stop requests on to a ClipPlayer that holds a state for each known clip.
 * EnsureStates builds those states once, from Awake or from whichever call first adds, fetches,
 * starts or samples a state, so other components may call Play before this one has woken. Enabling
 * joins the animation list, whose walk calls AdvanceAnimation to move the player on; disabling
 * leaves the list without stopping the states.
 */
#include "engine/anim/animation.h"

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

namespace vt {

void Animation::Reflect(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("clips", clips);
  v.Field("playAutomatically", playAutomatically);
  v.Field("updateMode", updateMode);
  v.Field("speed", speed);
}

void Animation::DeclareMethods(MethodTable<Animation>& m) {
  m.Add<&Animation::PlayByMessage>("Play");
  m.Add<&Animation::StopByMessage>("Stop");
}

// The flag makes this run once, so entries put into clips afterwards get no state here; AddClip or
// Play with the clip adds them. A clip that is both in clip and in clips is added once, because
// the lookup is by pointer.
void Animation::EnsureStates() {
  if (statesMade_) return;
  statesMade_ = true;
  player_.SetRoot(gameObject());
  player_.SetLabel(gameObject() ? gameObject()->Path() : "Animation");
  auto add = [this](const AssetRef<AnimationClip>& c) {
    if (c && player_.FindState(c.get()) < 0) player_.AddState(c.shared(), c->name);
  };
  add(clip);
  for (const auto& c : clips) add(c);
  player_.BindAll();
}

void Animation::Awake() { EnsureStates(); }

void Animation::OnEnable() {
  JoinAnimationList();
  if (playAutomatically && clip) Play(clip);
}

void Animation::OnDisable() { LeaveAnimationList(); }

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string name) {
  EnsureStates();
  if (!c) return nullptr;
  if (name.empty()) name = c->name;
  // Reuse needs both the name and the clip to match; a known clip under a second name goes on to
  // AddState.
  if (int i = player_.FindState(name); i >= 0 && player_.State(i)->clip() == c.get()) return player_.State(i);
  return player_.State(player_.AddState(std::move(c), std::move(name)));
}

int Animation::GetClipCount() const { return player_.stateCount(); }

AnimationState* Animation::State(std::string_view name) {
  EnsureStates();
  return player_.State(player_.FindState(name));
}

AnimationState* Animation::State(const AnimationClip* c) {
  EnsureStates();
  return player_.State(player_.FindState(c));
}

bool Animation::Play(std::string_view name) {
  EnsureStates();
  const int i = player_.FindState(name);
  if (i < 0) {
    Log("animation: " + (gameObject() ? gameObject()->Path() : std::string()) + ": no clip \"" + std::string(name) + "\"");
    return false;
  }
  player_.Play(i);
  return true;
}

bool Animation::Play(const std::shared_ptr<AnimationClip>& c) {
  if (!c) return false;
  EnsureStates();
  int i = player_.FindState(c.get());
  if (i < 0) i = player_.AddState(c, c->name);
  player_.Play(i);
  return true;
}

bool Animation::Play(const AssetRef<AnimationClip>& c) { return Play(c.shared()); }

bool Animation::CrossFade(std::string_view name, float seconds) {
  EnsureStates();
  const int i = player_.FindState(name);
  // Play repeats the failed lookup, which writes the log line and returns false.
  if (i < 0) return Play(name);
  player_.CrossFade(i, seconds);
  return true;
}

bool Animation::CrossFade(const AssetRef<AnimationClip>& c, float seconds) {
  if (!c) return false;
  AnimationState* s = AddClip(c.shared());
  player_.CrossFade(player_.FindState(s->clip()), seconds);
  return true;
}

void Animation::Stop() { player_.StopAll(); }

void Animation::Stop(std::string_view name) { player_.Stop(player_.FindState(name)); }

bool Animation::isPlaying() const { return player_.AnyPlaying(); }

bool Animation::IsPlaying(std::string_view name) const { return player_.IsPlaying(player_.FindState(name)); }

void Animation::Sample() {
  EnsureStates();
  player_.Sample();
}

void Animation::Rebind() { player_.Rebind(); }

void Animation::AdvanceAnimation(float scaledDelta, float unscaledDelta) {
  // With speed 2, a frame of 0.02 s moves the player by 0.04 s. Unscaled mode keeps moving during
  // a pause, when scaledDelta is 0.
  player_.Advance((updateMode == UpdateMode::kUnscaled ? unscaledDelta : scaledDelta) * speed);
}

}  // namespace vt
