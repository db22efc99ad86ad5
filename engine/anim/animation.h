#pragma once
// The clip player component: a list of named clips on an object; Play one by name or by
// clip, stopping the others of its layer. Game code reads isPlaying() to know when a
// play-once clip has ended. Events of the clips call named operations on this object's
// components.
//
//   auto* anim = actor->GetComponent<Animation>();
//   AnimationState* run = anim->State(runClip.get());
//   run->speed = 1.5f; run->wrapMode = WrapMode::kLoop; run->SetTime(0);
//   anim->Play(aniRunNormal.get());

#include "engine/anim/animated.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/update_mode.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"

namespace vt {

class Animation : public Component, public Animated {
  VT_COMPONENT(Animation)
 public:
  /// Played when the object is enabled, if playAutomatically.
  AssetRef<AnimationClip> clip;
  std::vector<AssetRef<AnimationClip>> clips;
  bool playAutomatically = true;
  UpdateMode updateMode = UpdateMode::kNormal;
  /// Multiplies every state's speed.
  float speed = 1;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<Animation>& m);

  /// False when no clip of that name is known (one log line).
  bool Play(std::string_view name);
  /// Plays a clip by reference, adding it under its own name the first time.
  bool Play(const AssetRef<AnimationClip>& clip);
  bool Play(const std::shared_ptr<AnimationClip>& clip);
  bool CrossFade(std::string_view name, float seconds);
  bool CrossFade(const AssetRef<AnimationClip>& clip, float seconds);
  void Stop();
  void Stop(std::string_view name);
  /// Some state is playing; a play-once clip stops playing when it reaches its end.
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  /// The state of a clip, or null. Set speed, time and wrap here.
  AnimationState* State(std::string_view name);
  AnimationState* State(const AnimationClip* clip);
  AnimationState* operator[](std::string_view name) { return State(name); }
  /// Adds a clip under a name (its own when empty); returns its state.
  AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
  int GetClipCount() const;
  /// Writes the pose of the current times now.
  void Sample();
  /// Binds the clips again after the object's hierarchy changed.
  void Rebind();

  ClipPlayer& player() { return player_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void AdvanceAnimation(float scaledDelta, float unscaledDelta) override;

 private:
  void EnsureStates();
  void PlayByMessage(const std::string& name) { Play(std::string_view(name)); }
  void StopByMessage() { Stop(); }

  ClipPlayer player_;
  bool statesMade_ = false;
};

}  // namespace vt
