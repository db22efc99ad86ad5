#pragma once
// The state machine component: plays the states of an AnimatorController (clips or tweens),
// moves between them on triggers, parameters and the end of a state, and reports the
// current state by name. Dialogs use the "dialog" controller:
//
//   dialog->SetActive(true);
//   dialog->GetComponent<Animator>()->SetTrigger("TriOpen");   // pops in, on unscaled time
//
// Transitions are checked once a frame before time moves. The current state is the one
// entered last: during a cross-fade it is already the destination (IsInTransition() tells).
// Enabling the component (or its object) starts the entry state again unless
// keepStateOnDisable; parameters keep their values.

#include "engine/anim/animated.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/update_mode.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"

namespace vt {

class Animator : public Component, public Animated {
  VT_COMPONENT(Animator)
 public:
  AssetRef<AnimatorController> controller;
  float speed = 1;
  UpdateMode updateMode = UpdateMode::kNormal;
  bool keepStateOnDisable = false;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<Animator>& m);

  /// Unknown names are content errors: one log line, nothing else happens.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;

  /// Jumps to a state now, at a fraction of its clip.
  void Play(std::string_view state, float normalizedTime = 0);
  void CrossFade(std::string_view state, float seconds);
  /// Name of the current state ("" without a controller).
  std::string_view currentStateName() const;
  bool IsInState(std::string_view state) const;
  /// Time in the current state as a fraction of its clip (1 at the end; above 1 after loops).
  float currentStateNormalizedTime() const;
  bool IsInTransition() const { return transitionLeft_ > 0; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void AdvanceAnimation(float scaledDelta, float unscaledDelta) override;

  ClipPlayer& player() { return player_; }

 private:
  void Setup();
  int Param(std::string_view name) const;
  void Enter(int state, float fade, float normalizedTime);
  bool Holds(const AnimatorTransition& t) const;
  bool EvaluateTransitions();
  void Step(float dt);
  void SetTriggerByMessage(const std::string& name) { SetTrigger(name); }
  void ResetTriggerByMessage(const std::string& name) { ResetTrigger(name); }
  void PlayByMessage(const std::string& name) { Play(name); }

  ClipPlayer player_;
  const AnimatorController* ctrl_ = nullptr;
  std::vector<float> params_;
  std::vector<int> slots_;  // per controller state: its player state, or -1
  int current_ = -1;
  float transitionLeft_ = 0;
  bool endHandled_ = false;
  bool warned_ = false;
};

}  // namespace vt
