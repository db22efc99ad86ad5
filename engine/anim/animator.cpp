/*
 * Runs an animator controller's state machine on top of a ClipPlayer. The setters only store
 * parameters, all as floats in params_, and the next Step acts on them: it tests transitions, sets
 * the current state's speed, advances the player and handles the state's end. Play and CrossFade
 * bypass the conditions and go straight to Enter, the one function here that changes current_.
 * Setup has to come before any of this, so the setters, Play, CrossFade and Step call it
 * themselves.
 */
#include "engine/anim/animator.h"

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

namespace vt {

void Animator::Reflect(FieldVisitor& v) {
  v.Field("controller", controller);
  v.Field("speed", speed);
  v.Field("updateMode", updateMode);
  v.Field("keepStateOnDisable", keepStateOnDisable);
}

void Animator::DeclareMethods(MethodTable<Animator>& m) {
  m.Add<&Animator::SetTriggerByMessage>("SetTrigger");
  m.Add<&Animator::ResetTriggerByMessage>("ResetTrigger");
  m.Add<&Animator::PlayByMessage>("Play");
}

// Does its work once a controller is present; ctrl_ then marks it as done, so assigning another
// controller later changes nothing here. slots_ maps a controller state's index to the player's
// index.
void Animator::Setup() {
  if (ctrl_ || !controller) return;
  ctrl_ = controller.get();
  player_.SetRoot(gameObject());
  player_.SetLabel(gameObject()->Path());
  params_.resize(ctrl_->parameters.size());
  for (std::size_t i = 0; i < params_.size(); ++i) params_[i] = ctrl_->parameters[i].defaultValue;
  slots_.assign(ctrl_->states.size(), -1);
  for (std::size_t i = 0; i < ctrl_->states.size(); ++i) {
    const AnimatorStateDef& def = ctrl_->states[i];
    slots_[i] = player_.AddState(def.clip, def.name);
    // The controller's flags replace the clip's own wrap mode, and pingPong wins over loop.
    if (AnimationState* s = player_.State(slots_[i]))
      s->wrapMode = def.pingPong ? WrapMode::kPingPong : def.loop ? WrapMode::kLoop : WrapMode::kClampForever;
  }
  player_.BindAll();
}

void Animator::Awake() { Setup(); }

void Animator::OnEnable() {
  JoinAnimationList();
  if (!ctrl_) return;
  // With keepStateOnDisable the machine carries on in the state it had; otherwise each enable
  // starts again at the entry state.
  if (current_ < 0 || !keepStateOnDisable) Enter(ctrl_->entry, 0, 0);
}

void Animator::OnDisable() { LeaveAnimationList(); }

// Returns -1 for an unknown name or before Setup, with a log line on each such call. Setters then
// do nothing and getters give false or 0.
int Animator::Param(std::string_view name) const {
  const int i = ctrl_ ? ctrl_->FindParameter(name) : -1;
  if (i < 0)
    Log("animation: " + gameObject()->Path() + ": no parameter \"" + std::string(name) + "\" in animator " +
        (ctrl_ ? ctrl_->name : std::string("(none)")));
  return i;
}

void Animator::SetTrigger(std::string_view name) {
  Setup();
  if (int i = Param(name); i >= 0) params_[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  Setup();
  if (int i = Param(name); i >= 0) params_[i] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  Setup();
  if (int i = Param(name); i >= 0) params_[i] = value ? 1.0f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  Setup();
  // A float holds whole numbers exactly up to 16,777,216; larger ones may be rounded.
  if (int i = Param(name); i >= 0) params_[i] = static_cast<float>(value);
}

void Animator::SetFloat(std::string_view name, float value) {
  Setup();
  if (int i = Param(name); i >= 0) params_[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Param(name);
  return i >= 0 && params_[i] != 0;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = Param(name);
  return i >= 0 ? static_cast<int>(params_[i]) : 0;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Param(name);
  return i >= 0 ? params_[i] : 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  Setup();
  const int i = ctrl_ ? ctrl_->FindState(state) : -1;
  if (i < 0) {
    Log("animation: " + gameObject()->Path() + ": no state \"" + std::string(state) + "\"");
    return;
  }
  Enter(i, 0, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float seconds) {
  Setup();
  const int i = ctrl_ ? ctrl_->FindState(state) : -1;
  if (i < 0) {
    Log("animation: " + gameObject()->Path() + ": no state \"" + std::string(state) + "\"");
    return;
  }
  Enter(i, seconds, 0);
}

std::string_view Animator::currentStateName() const {
  return ctrl_ && current_ >= 0 ? std::string_view(ctrl_->states[current_].name) : std::string_view();
}

// The index test matters for an empty name, which would otherwise match while no state is current.
bool Animator::IsInState(std::string_view state) const { return currentStateName() == state && current_ >= 0; }

float Animator::currentStateNormalizedTime() const {
  if (current_ < 0) return 0;
  const AnimationState* s = player_.State(slots_[current_]);
  // A state with nothing to play is over as soon as it starts.
  if (!s || s->length() <= 0) return 1;
  // 0.6 s into a clip of 0.8 s gives 0.75.
  return s->time() / s->length();
}

// Clears endHandled_ so that the new state's end is handled in its turn. A state without a player
// state stops everything, so the last clip does not play on beneath it.
void Animator::Enter(int state, float fade, float normalizedTime) {
  current_ = state;
  endHandled_ = false;
  const int slot = slots_[state];
  AnimationState* s = player_.State(slot);
  if (!s) {
    player_.StopAll();
    transitionLeft_ = 0;
    return;
  }
  // Re-entering the playing state starts it over.
  if (s->enabled() && fade <= 0) player_.Stop(slot);
  if (fade > 0) player_.CrossFade(slot, fade);
  else player_.Play(slot);
  s->SetNormalizedTime(normalizedTime);
  transitionLeft_ = fade;
}

// All conditions must hold, and the exit time too if there is one: 0.75 in a clip of 0.8 s passes
// from 0.6 s. With neither, the transition holds at once.
bool Animator::Holds(const AnimatorTransition& t) const {
  using Op = AnimatorCondition::Op;
  for (const AnimatorCondition& c : t.conditions) {
    const float v = params_[c.parameter];
    bool ok = true;
    switch (c.op) {
      case Op::kTrue: ok = v != 0; break;
      case Op::kFalse: ok = v == 0; break;
      case Op::kGreater: ok = v > c.value; break;
      case Op::kLess: ok = v < c.value; break;
      case Op::kEquals: ok = v == c.value; break;
      case Op::kNotEqual: ok = v != c.value; break;
    }
    if (!ok) return false;
  }
  return !t.hasExitTime || currentStateNormalizedTime() >= t.exitTime;
}

// Takes at most one transition per call. The any-state list goes first, and within a list the
// earliest that holds wins.
bool Animator::EvaluateTransitions() {
  const AnimatorTransition* taken = nullptr;
  for (const AnimatorTransition& t : ctrl_->anyState) {
    // A transition back to the current state needs toSelf or a trigger among its conditions.
    // Otherwise a bool left true would restart the state on every step.
    if (t.to == current_ && !t.toSelf) {
      bool trigger = false;
      for (const AnimatorCondition& c : t.conditions)
        trigger = trigger || ctrl_->parameters[c.parameter].type == AnimatorParameter::Type::kTrigger;
      if (!trigger) continue;
    }
    if (Holds(t)) {
      taken = &t;
      break;
    }
  }
  if (!taken && current_ >= 0)
    for (const AnimatorTransition& t : ctrl_->states[current_].transitions)
      if (Holds(t)) {
        taken = &t;
        break;
      }
  // Triggers that fired nothing stay at 1 and wait for a later step.
  if (!taken) return false;
  // A trigger is used up by the transition that it fired.
  for (const AnimatorCondition& c : taken->conditions)
    if (ctrl_->parameters[c.parameter].type == AnimatorParameter::Type::kTrigger) params_[c.parameter] = 0;
  Enter(taken->to, taken->duration, 0);
  return true;
}

void Animator::Step(float dt) {
  // Code may hand over the controller after the component woke up.
  if (!ctrl_) {
    Setup();
    if (!ctrl_) {
      if (!warned_) Log("animation: " + gameObject()->Path() + ": Animator without a controller");
      warned_ = true;
      return;
    }
  }
  if (current_ < 0) Enter(ctrl_->entry, 0, 0);
  EvaluateTransitions();
  if (transitionLeft_ > 0) transitionLeft_ = std::max(0.0f, transitionLeft_ - dt);
  // Read after the transitions, so speed and end handling apply to the state just entered.
  const AnimatorStateDef& def = ctrl_->states[current_];
  AnimationState* s = player_.State(slots_[current_]);
  // Rewritten on every step, so a speed set on the player state elsewhere does not last. A state
  // speed of 1.5 with a parameter at 2 gives 3, on top of the component's own speed already in dt.
  if (s) s->speed = def.speed * (def.speedParameter >= 0 ? params_[def.speedParameter] : 1.0f);
  const int state = current_;
  player_.Advance(dt);
  // An event handler may have moved the machine on; the end belongs to the state that ran.
  if (state != current_ || def.loop || endHandled_) return;
  if (currentStateNormalizedTime() < 1) return;
  // Set before hiding the object: if it is shown again with keepStateOnDisable, it is still in the
  // ended state, and the flag stops it from being hidden at once.
  endHandled_ = true;
  if (def.hideOnEnd) gameObject()->SetActive(false);
}

void Animator::AdvanceAnimation(float scaledDelta, float unscaledDelta) {
  // Step runs even when the delta is 0, so transitions are still tested during a pause.
  Step((updateMode == UpdateMode::kUnscaled ? unscaledDelta : scaledDelta) * speed);
}

}  // namespace vt
