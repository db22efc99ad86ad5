#pragma once
// The playback core shared by the Animation and Animator components: clip states with time,
// speed, wrap and weight; curves bound once to the objects and fields they drive; events
// collected while time passes and sent to the root object after the pose is written.

#include "engine/anim/animation_clip.h"
#include "engine/scene/object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class SceneObject;
class Component;

/// One clip in a player. Pointers to states stay valid for the player's life.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const AnimationClip* clip() const { return clip_.get(); }
  float length() const { return clip_ ? clip_->length : 0; }
  /// Seconds since the start; keeps growing over loops (normalizedTime 2.5 is halfway
  /// through the third cycle).
  float time() const { return time_; }
  /// Moves the play head; events at exactly that time fire on the next advance.
  void SetTime(float seconds);
  float normalizedTime() const;
  void SetNormalizedTime(float fraction);
  bool enabled() const { return enabled_; }
  float weight() const { return weight_; }
  /// The wrap in force: this state's, else the clip's.
  WrapMode wrap() const;

  float speed = 1;
  WrapMode wrapMode = WrapMode::kDefault;
  /// Play stops the other states of the same layer; higher layers override lower ones.
  int layer = 0;

 private:
  friend class ClipPlayer;
  std::string name_;
  std::shared_ptr<const AnimationClip> clip_;
  float time_ = 0;
  float weight_ = 0;
  float fadeTarget_ = 1;
  float fadeRate_ = 0;
  bool enabled_ = false;
  bool fresh_ = false;
  bool bound_ = false;
  bool ending_ = false;
  float sampleTime_ = 0;
  std::vector<int> channels_;  // per curve of the clip: the channel it drives, or -1
  bool* dirty_ = nullptr;
};

class ClipPlayer {
 public:
  ClipPlayer();
  /// The object whose descendants the clips address and whose components get the events.
  void SetRoot(SceneObject* root);
  SceneObject* root() const;
  /// A label for log lines (the owner's path).
  void SetLabel(std::string label) { label_ = std::move(label); }

  /// Adds a state; null clips are refused (returns -1).
  int AddState(std::shared_ptr<const AnimationClip> clip, std::string name);
  int FindState(std::string_view name) const;
  int FindState(const AnimationClip* clip) const;
  AnimationState* State(int index) { return index >= 0 && index < stateCount() ? states_[index].get() : nullptr; }
  const AnimationState* State(int index) const {
    return index >= 0 && index < stateCount() ? states_[index].get() : nullptr;
  }
  int stateCount() const { return static_cast<int>(states_.size()); }

  /// Starts a state at full weight and stops the others of its layer. A state that is
  /// already playing goes on from where it is.
  void Play(int index);
  /// Fades the state in and the others of its layer out over `seconds`.
  void CrossFade(int index, float seconds);
  void Stop(int index);
  void StopAll();
  bool IsPlaying(int index) const;
  bool AnyPlaying() const;

  /// Moves every playing state by `dt` seconds, writes the pose, then sends the events that
  /// were passed (each once, in time order) to the root.
  void Advance(float dt);
  /// Writes the pose of the current times without moving them or sending events.
  void Sample();
  /// Forgets the bindings (after the hierarchy changed); add and multiply curves take the
  /// current values as their base.
  void Rebind();
  /// Binds every state now, so that add and multiply curves take the rest pose as their base
  /// rather than whatever an earlier clip left.
  void BindAll();

  int channelCount() const { return static_cast<int>(channels_.size()); }

 private:
  struct Channel {
    ClipProperty property = ClipProperty::kPosition;
    CurveMode mode = CurveMode::kAbsolute;
    Ref<SceneObject> object;
    Ref<Component> component;
    void* field = nullptr;
    int dims = 3;  // parts of the value
    bool flagField = false;
    float base[4] = {0, 0, 0, 0};
    float acc[4] = {0, 0, 0, 0};
    float w[4] = {0, 0, 0, 0};
    float value[4] = {0, 0, 0, 0};
    bool has[4] = {false, false, false, false};
  };

  void Bind(AnimationState& s);
  int ChannelFor(SceneObject* object, ClipProperty property, Component* component, void* field, int dims,
                 bool flagField, CurveMode mode);
  void Warn(const AnimationState& s, const std::string& what) const;
  void StepState(AnimationState& s, float dt);
  void CollectEvents(AnimationState& s, float t0, float t1, float len, WrapMode wrap);
  void Apply();
  void Accumulate(const AnimationState& s, float localTime, float weight);
  void FlushLayer();
  void Write(Channel& c);
  static float LocalTime(const AnimationState& s, float len, WrapMode wrap);

  Ref<SceneObject> root_;
  std::string label_;
  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<Channel> channels_;
  std::vector<int> active_;
  std::vector<const ClipEvent*> pending_;
  bool dirty_ = false;
};

}  // namespace vt
