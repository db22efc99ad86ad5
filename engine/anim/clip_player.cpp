/*
 * Plays clips on the scene objects below a root, mixing several at once by weight and layer.
 * Binding resolves each curve to a channel, which stands for one target value and is shared by the
 * curves of all states that write it in the same mode. Advance() steps fades, times and events for
 * the enabled states, lets Apply() mix their samples layer by layer and write the results, and
 * sends the events last. States refer to channels by index, so clearing the channels means binding
 * the states again. A dirty flag raised by Play(), CrossFade() and SetTime() makes the next
 * Advance() run even when no time passes.
 */
#include "engine/anim/clip_player.h"

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vt {

namespace {
// A frame that passes more cycles of a short loop than this sends the events of the last
// ones only: a hitch must not turn into a burst of hundreds of calls.
constexpr int kMaxCyclesPerAdvance = 8;
// Clips no longer than this count as having no length, which keeps zero out of the divisions and
// fmod() calls below, where it would give NaN or infinity.
constexpr float kMinLength = 1e-5f;

bool IsTransform(ClipProperty p) {
  return p == ClipProperty::kPosition || p == ClipProperty::kRotation || p == ClipProperty::kScale;
}

// With a base of 2 and a curve value of 0.5, add gives 2.5, multiply gives 1 and absolute gives
// 0.5.
float Combine(CurveMode mode, float base, float v) {
  switch (mode) {
    case CurveMode::kAdd: return base + v;
    case CurveMode::kMultiply: return base * v;
    case CurveMode::kAbsolute: break;
  }
  return v;
}

// An empty path means the root itself. A plain name prefers a direct child and searches deeper
// only when there is none, so a nested object with the same name does not win over the child.
SceneObject* ResolvePath(SceneObject* root, const std::string& path) {
  if (path.empty()) return root;
  if (path.find('/') != std::string::npos) return root->FindByPath(path);
  if (SceneObject* child = root->FindChild(path)) return child;
  return root->FindDescendant(path);
}

Component* FindComponentNamed(SceneObject* o, const std::string& type) {
  for (Component* c : o->components())
    if (c->Type().name == type) return c;
  return nullptr;
}
}  // namespace

// --- AnimationState ----------------------------------------------------------------------------

void AnimationState::SetTime(float seconds) {
  // A NaN or infinite time would spread through LocalTime() into every value sampled, so it
  // becomes 0.
  time_ = std::isfinite(seconds) ? seconds : 0;
  // Makes the next step include an event lying exactly at the new time; otherwise the step's open
  // start would skip it.
  fresh_ = true;
  // The pointer is set by AddState(); a state that belongs to no player has no flag to raise.
  if (dirty_) *dirty_ = true;
}

float AnimationState::normalizedTime() const {
  const float len = length();
  // Time is not wrapped, so 3 seconds into a 2 second loop gives 1.5. A clip without length counts
  // as finished once it is enabled and as 0 before that.
  return len > kMinLength ? time_ / len : (enabled_ || time_ > 0 ? 1.0f : 0.0f);
}

void AnimationState::SetNormalizedTime(float fraction) { SetTime(fraction * length()); }

WrapMode AnimationState::wrap() const {
  if (wrapMode != WrapMode::kDefault) return wrapMode;
  return clip_ ? clip_->wrapMode : WrapMode::kOnce;
}

// --- ClipPlayer --------------------------------------------------------------------------------

ClipPlayer::ClipPlayer() {
  active_.reserve(8);
  pending_.reserve(16);
}

void ClipPlayer::SetRoot(SceneObject* root) {
  // Setting the same root again keeps the bindings and the base values read with them; a different
  // root discards both.
  if (root_.get() == root) return;
  root_ = root;
  Rebind();
}

SceneObject* ClipPlayer::root() const { return root_.get(); }

int ClipPlayer::AddState(std::shared_ptr<const AnimationClip> clip, std::string name) {
  // No state exists without a clip, and Bind(), CollectEvents() and Accumulate() depend on that
  // when they use clip_ unchecked.
  if (!clip) return -1;
  auto s = std::make_unique<AnimationState>();
  s->name_ = std::move(name);
  s->clip_ = std::move(clip);
  // The state keeps the address of the player's own flag, so the player must stay at one address
  // while its states live.
  s->dirty_ = &dirty_;
  states_.push_back(std::move(s));
  return stateCount() - 1;
}

int ClipPlayer::FindState(std::string_view name) const {
  for (int i = 0; i < stateCount(); ++i)
    if (states_[i]->name_ == name) return i;
  return -1;
}

int ClipPlayer::FindState(const AnimationClip* clip) const {
  for (int i = 0; i < stateCount(); ++i)
    if (states_[i]->clip_.get() == clip) return i;
  return -1;
}

void ClipPlayer::Play(int index) {
  AnimationState* s = State(index);
  if (!s) return;
  // Only states on the same layer are stopped. The loop variable refers to an element of states_,
  // so the address difference is its index.
  for (auto& other : states_)
    if (other.get() != s && other->enabled_ && other->layer == s->layer) Stop(static_cast<int>(&other - &states_[0]));
  // A state that is already enabled carries on from its present time; only its weight and fade are
  // reset. To restart it, set its time as well.
  if (!s->enabled_) {
    s->enabled_ = true;
    s->fresh_ = true;
  }
  s->weight_ = 1;
  s->fadeTarget_ = 1;
  s->fadeRate_ = 0;
  if (!s->bound_) Bind(*s);
  dirty_ = true;
}

void ClipPlayer::CrossFade(int index, float seconds) {
  AnimationState* s = State(index);
  if (!s) return;
  // Written as a negation so that NaN, like zero and negative durations, goes to Play() and never
  // reaches the divisions below.
  if (!(seconds > 0)) return Play(index);
  for (auto& other : states_) {
    if (other.get() == s || !other->enabled_ || other->layer != s->layer) continue;
    other->fadeTarget_ = 0;
    // The rate comes from the present weight, so all outgoing states reach 0 together: a weight of
    // 0.5 over 2 seconds falls by 0.25 a second.
    other->fadeRate_ = other->weight_ / seconds;
  }
  // A state still fading out from an earlier cross-fade keeps its time and rises from the weight
  // it has, which avoids a jump.
  if (!s->enabled_) {
    s->enabled_ = true;
    s->fresh_ = true;
    s->weight_ = 0;
  }
  s->fadeTarget_ = 1;
  s->fadeRate_ = (1 - s->weight_) / seconds;
  if (!s->bound_) Bind(*s);
  dirty_ = true;
}

// Rewinds the state but writes nothing to the scene: the targets keep the last values they were
// given.
void ClipPlayer::Stop(int index) {
  AnimationState* s = State(index);
  if (!s) return;
  s->enabled_ = false;
  s->fresh_ = false;
  s->time_ = 0;
  s->weight_ = 0;
  s->fadeRate_ = 0;
}

void ClipPlayer::StopAll() {
  for (int i = 0; i < stateCount(); ++i) Stop(i);
}

bool ClipPlayer::IsPlaying(int index) const {
  const AnimationState* s = State(index);
  return s && s->enabled_;
}

bool ClipPlayer::AnyPlaying() const {
  for (const auto& s : states_)
    if (s->enabled_) return true;
  return false;
}

void ClipPlayer::Rebind() {
  // The indices kept by the states become stale here, so every state is marked unbound. Enabled
  // ones bind now and the rest when they are next played. Base values are read again, from
  // whatever the targets hold at this moment.
  channels_.clear();
  for (auto& s : states_) {
    s->bound_ = false;
    if (s->enabled_) Bind(*s);
  }
}

// Binding reads the base values, so calling this before anything plays captures the untouched
// ones; a state bound later takes what other clips have left in the targets.
void ClipPlayer::BindAll() {
  for (auto& s : states_)
    if (!s->bound_) Bind(*s);
}

void ClipPlayer::Warn(const AnimationState& s, const std::string& what) const {
  Log("animation: " + label_ + ": clip \"" + s.name_ + "\": " + what);
}

int ClipPlayer::ChannelFor(SceneObject* object, ClipProperty property, Component* component, void* field, int dims,
                           bool flagField, CurveMode mode) {
  // Finding an existing channel is what lets two states blend on one value, and it keeps the base
  // read first. Curves with different modes get separate channels, and the one created later is
  // written last.
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    if (c.property == property && c.mode == mode && c.object.get() == object && c.component.get() == component &&
        c.field == field)
      return static_cast<int>(i);
  }
  Channel c;
  c.property = property;
  c.mode = mode;
  c.object = object;
  c.component = component;
  c.field = field;
  c.dims = dims;
  c.flagField = flagField;
  // The base of add and multiply curves is the value the target has now.
  const Transform& t = object->transform();
  Vec3 v(0);
  switch (property) {
    case ClipProperty::kPosition: v = t.localPosition(); break;
    case ClipProperty::kRotation: v = t.localEulerAngles(); break;
    case ClipProperty::kScale: v = t.localScale(); break;
    case ClipProperty::kActive: c.base[0] = object->activeSelf() ? 1.0f : 0.0f; break;
    case ClipProperty::kEnabled: c.base[0] = component->enabled() ? 1.0f : 0.0f; break;
    case ClipProperty::kField:
      // The field is copied as dims consecutive floats, so a vector or colour type accepted in
      // Bind() must be laid out that way.
      if (flagField) c.base[0] = *static_cast<bool*>(field) ? 1.0f : 0.0f;
      else if (field) std::memcpy(c.base, field, sizeof(float) * static_cast<std::size_t>(dims));
      break;
  }
  if (IsTransform(property))
    for (int d = 0; d < 3; ++d) c.base[d] = v[d];
  channels_.push_back(c);
  return static_cast<int>(channels_.size()) - 1;
}

void ClipPlayer::Bind(AnimationState& s) {
  // Set before anything can fail, so a missing target is warned about once per binding and not at
  // each Play(). An object added later is found only after Rebind().
  s.bound_ = true;
  const AnimationClip& clip = *s.clip_;
  // Curves that find no target keep -1 and are skipped by Accumulate(); the rest of the clip still
  // plays.
  s.channels_.assign(clip.curves.size(), -1);
  SceneObject* root = root_.get();
  if (!root) return;
  for (std::size_t i = 0; i < clip.curves.size(); ++i) {
    const ClipCurve& cc = clip.curves[i];
    SceneObject* target = ResolvePath(root, cc.path);
    if (!target) {
      Warn(s, "no object \"" + cc.path + "\"");
      continue;
    }
    if (IsTransform(cc.property) || cc.property == ClipProperty::kActive) {
      s.channels_[i] = ChannelFor(target, cc.property, nullptr, nullptr, 3, false, cc.mode);
      continue;
    }
    Component* comp = FindComponentNamed(target, cc.component);
    if (!comp) {
      Warn(s, "no " + cc.component + " on \"" + cc.path + "\"");
      continue;
    }
    if (cc.property == ClipProperty::kEnabled) {
      s.channels_[i] = ChannelFor(target, cc.property, comp, nullptr, 1, false, cc.mode);
      continue;
    }
    // Found once through the component's own field declaration; the address is kept.
    FieldCollector fields;
    comp->Reflect(fields);
    const FieldCollector::Entry* entry = nullptr;
    for (const auto& e : fields.fields)
      if (cc.field == e.name) entry = &e;
    if (!entry) {
      Warn(s, cc.component + " has no field \"" + cc.field + "\"");
      continue;
    }
    int dims = 0;
    bool flag = false;
    // The type of a field is recognised by the address of its ops table. A type not listed here
    // leaves dims at 0 and is refused.
    if (entry->ops == &OpsFor<float>()) dims = 1;
    else if (entry->ops == &OpsFor<Vec2>()) dims = 2;
    else if (entry->ops == &OpsFor<Vec3>()) dims = 3;
    else if (entry->ops == &OpsFor<Vec4>() || entry->ops == &OpsFor<Color>()) dims = 4;
    else if (entry->ops == &OpsFor<bool>()) dims = 1, flag = true;
    if (dims == 0) {
      Warn(s, cc.component + "." + cc.field + " is not a number, vector, colour or flag");
      continue;
    }
    const int n = cc.curve.dims;
    // A whole-value curve must match the field exactly, a partial one must fit: one value at axis
    // 2 fits a Vec3 (2 + 1 = 3) but not a Vec2. Accumulate() indexes the channel's four slots
    // without checking again.
    if (cc.wholeValue ? n != dims : cc.firstAxis + n > dims) {
      Warn(s, cc.component + "." + cc.field + " has " + std::to_string(dims) + " parts, the curve writes " +
                  std::to_string(n));
      continue;
    }
    s.channels_[i] = ChannelFor(target, cc.property, comp, entry->field, dims, flag, cc.mode);
  }
}

float ClipPlayer::LocalTime(const AnimationState& s, float len, WrapMode wrap) {
  const float t = s.time_;
  // Maps the running time to a position in the clip. For a length of 2, time 5 loops to 1 and time
  // -0.5 to 1.5, while ping-pong turns time 3 into 1 on the way back. Other modes hold at the
  // ends.
  if (len <= kMinLength) return 0;
  switch (wrap) {
    case WrapMode::kLoop: {
      float m = std::fmod(t, len);
      return m < 0 ? m + len : m;
    }
    case WrapMode::kPingPong: {
      float m = std::fmod(t, 2 * len);
      if (m < 0) m += 2 * len;
      return m <= len ? m : 2 * len - m;
    }
    default: return std::clamp(t, 0.0f, len);
  }
}

void ClipPlayer::CollectEvents(AnimationState& s, float t0, float t1, float len, WrapMode wrap) {
  const auto& events = s.clip_->events;
  if (events.empty()) return;
  const bool forward = t1 >= t0;
  // A step covers the times after t0 up to and including t1, so an event on the border of two
  // frames is sent once. Only a state just started or moved includes t0 itself; without that an
  // event at time 0 would never be sent on the first pass.
  const bool inclusive = s.fresh_;
  auto inRange = [&](float u) {
    if (forward) return (u > t0 || (inclusive && u >= t0)) && u <= t1;
    return (u < t0 || (inclusive && u <= t0)) && u >= t1;
  };
  const bool cycles = (wrap == WrapMode::kLoop || wrap == WrapMode::kPingPong) && len > kMinLength;
  if (!cycles) {
    const int n = static_cast<int>(events.size());
    for (int k = 0; k < n; ++k) {
      const ClipEvent& e = events[forward ? k : n - 1 - k];
      // An event placed beyond the end counts as lying at the end, so a state that stops there
      // still sends it.
      if (inRange(std::min(e.time, len))) pending_.push_back(&e);
    }
    return;
  }
  const bool pingPong = wrap == WrapMode::kPingPong;
  // Cycle k begins at k * len. With a length of 2, a step from 3.5 to 4.5 visits cycles 1 and 2:
  // an event at 1.75 is met at 3.75 and one at 0.25 at 4.25.
  long long kFirst = static_cast<long long>(std::floor(t0 / len));
  long long kLast = static_cast<long long>(std::floor(t1 / len));
  // The last cycle and the eight before it are kept: a step from cycle 0 to cycle 100 starts at
  // 92.
  if (forward) kFirst = std::max(kFirst, kLast - kMaxCyclesPerAdvance);
  else kFirst = std::min(kFirst, kLast + kMaxCyclesPerAdvance);
  const long long step = forward ? 1 : -1;
  const int n = static_cast<int>(events.size());
  for (long long k = kFirst;; k += step) {
    // Odd ping-pong cycles run backwards through the clip. With a length of 2, an event at 0.5 is
    // met at 0.5, then at 3.5 (offset 1.5 in cycle 1), then at 4.5.
    const bool reversed = pingPong && (k % 2 != 0);
    // Events in the order time meets them within this cycle.
    const bool ascending = forward != reversed;
    for (int i = 0; i < n; ++i) {
      const ClipEvent& e = events[ascending ? i : n - 1 - i];
      const float local = std::min(e.time, len);
      const float offset = reversed ? len - local : local;
      // At a ping-pong turn the end of one cycle is the start of the next: send it once.
      if (pingPong && k != 0 && offset <= 0) continue;
      const float u = static_cast<float>(k) * len + offset;
      if (inRange(u)) pending_.push_back(&e);
    }
    // The loop ends only on equality, so kFirst must never lie beyond kLast in the direction of
    // step; the clamps above keep that order.
    if (k == kLast) break;
  }
}

void ClipPlayer::StepState(AnimationState& s, float dt) {
  s.ending_ = false;
  // Fades first: a state faded out to nothing stops.
  if (s.fadeRate_ > 0) {
    // Clamping lands exactly on the target, which is what makes the equality test below reliable.
    // A weight of 0.9 with rate 2 and a step of 0.1 gives 1, not 1.1.
    if (s.weight_ < s.fadeTarget_) s.weight_ = std::min(s.fadeTarget_, s.weight_ + s.fadeRate_ * dt);
    else s.weight_ = std::max(s.fadeTarget_, s.weight_ - s.fadeRate_ * dt);
    if (s.weight_ == s.fadeTarget_) s.fadeRate_ = 0;
    if (s.weight_ <= 0 && s.fadeTarget_ <= 0) {
      s.enabled_ = false;
      s.fresh_ = false;
      s.time_ = 0;
      return;
    }
  }
  const float len = s.length();
  const WrapMode wrap = s.wrap();
  const float t0 = s.time_;
  float t1 = t0 + dt * s.speed;
  const bool once = wrap == WrapMode::kOnce;
  if (once) {
    // Time is pinned to the end so that the last pose and the events there are exact. The state
    // stays enabled until Advance() has applied it. Played backwards it ends at 0, so a reversed
    // state has to be moved away from 0 before it starts or it ends in its first step.
    if (s.speed >= 0 && t1 >= len) t1 = len, s.ending_ = true;
    else if (s.speed < 0 && t1 <= 0) t1 = 0, s.ending_ = true;
  }
  // A state that is fading out sends no more events.
  if (s.fadeTarget_ > 0) CollectEvents(s, t0, t1, len, wrap);
  // Cleared only after CollectEvents() has read it.
  s.fresh_ = false;
  s.time_ = t1;
  // time_ keeps running across cycles for normalizedTime() and the event ranges, while the curves
  // use this wrapped copy.
  s.sampleTime_ = LocalTime(s, len, wrap);
}

void ClipPlayer::Advance(float dt) {
  // Nothing moves while paused unless a state was started or moved.
  if (dt == 0 && !dirty_) return;
  // Lowered before the event handlers run, so a state that one of them starts raises it again and
  // shows at the next Advance() even while paused.
  dirty_ = false;
  pending_.clear();
  for (auto& s : states_)
    if (s->enabled_) StepState(*s, dt);
  Apply();
  // Ended states are switched off only now, after Apply() has written their final pose.
  for (auto& s : states_)
    if (s->ending_) {
      s->ending_ = false;
      s->enabled_ = false;
      s->time_ = 0;
    }
  if (pending_.empty()) return;
  SceneObject* root = root_.get();
  if (!root) return;
  // Handlers may play, stop or add states; the list they read is this frame's.
  for (const ClipEvent* e : pending_) {
    // The flag sits on the clip's event, so players that share a clip log a missing receiver once
    // between them.
    if (!root->SendMessage(e->function, e->arg) && !e->optional && !e->warned) {
      e->warned = true;
      Log("animation: " + label_ + ": event \"" + e->function + "\" has no receiver");
    }
  }
  pending_.clear();
}

void ClipPlayer::Sample() {
  // Shows the present times without moving them: fades do not progress, no events are sent and no
  // state ends.
  for (auto& s : states_)
    if (s->enabled_) s->sampleTime_ = LocalTime(*s, s->length(), s->wrap());
  Apply();
}

void ClipPlayer::Apply() {
  active_.clear();
  for (int i = 0; i < stateCount(); ++i) {
    const AnimationState& s = *states_[i];
    if ((s.enabled_ || s.ending_) && s.weight_ > 0) active_.push_back(i);
  }
  // With nothing to play the targets keep their last values; the base values are not restored.
  if (active_.empty()) return;
  // Lower layers first; a stable insertion sort keeps the order of play within a layer.
  for (std::size_t i = 1; i < active_.size(); ++i)
    for (std::size_t j = i; j > 0 && states_[active_[j]]->layer < states_[active_[j - 1]]->layer; --j)
      std::swap(active_[j], active_[j - 1]);
  for (Channel& c : channels_)
    for (int d = 0; d < 4; ++d) c.acc[d] = c.w[d] = 0, c.has[d] = false;
  int layer = states_[active_[0]]->layer;
  for (int i : active_) {
    const AnimationState& s = *states_[i];
    // The accumulators hold one layer at a time, so they must be flushed before the next layer
    // adds to them.
    if (s.layer != layer) {
      FlushLayer();
      layer = s.layer;
    }
    Accumulate(s, s.sampleTime_, s.weight_);
  }
  FlushLayer();
  // A channel that no active curve reached this time is left alone.
  for (Channel& c : channels_)
    if (c.has[0] || c.has[1] || c.has[2] || c.has[3]) Write(c);
}

void ClipPlayer::Accumulate(const AnimationState& s, float localTime, float weight) {
  const auto& curves = s.clip_->curves;
  float v[4];
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const int ch = s.channels_[i];
    if (ch < 0) continue;
    const ClipCurve& cc = curves[i];
    Channel& c = channels_[ch];
    cc.curve.Evaluate(localTime, v);
    // A single number for a whole transform value fills all three axes: a scale curve at 2 gives
    // (2, 2, 2).
    const bool broadcast = cc.wholeValue && cc.curve.dims == 1 && IsTransform(cc.property);
    const int n = broadcast ? 3 : cc.curve.dims;
    for (int d = 0; d < n; ++d) {
      const int axis = broadcast ? d : cc.firstAxis + d;
      float x = broadcast ? v[0] : v[d];
      // Angles blend the short way round.
      if (c.property == ClipProperty::kRotation && c.w[axis] > 0) {
        // The running mean is the reference. With 350 and then 10 degrees at weight 0.5 each, the
        // second counts as 370, so the mean is 360 and not 180.
        const float ref = c.acc[axis] / c.w[axis];
        x = ref + DeltaAngle(ref, x);
      }
      c.acc[axis] += x * weight;
      c.w[axis] += weight;
    }
  }
}

void ClipPlayer::FlushLayer() {
  for (Channel& c : channels_) {
    for (int d = 0; d < 4; ++d) {
      if (c.w[d] <= 0) continue;
      // Dividing by the total weight makes the mean independent of the sum: 0 at weight 0.2 and 8
      // at weight 0.6 give 4.8 / 0.8 = 6. The lowest layer that writes an axis uses its mean in
      // full, so a lone state at weight 0.25 already shows its whole value.
      float v = c.acc[d] / c.w[d];
      if (c.has[d]) {
        // A higher layer covers what lies below by its total weight: 20 at weight 0.25 over 10
        // gives 12.5. The cap at 1 prevents overshooting when the weights add up to more.
        const float k = std::min(c.w[d], 1.0f);
        if (c.property == ClipProperty::kRotation) v = c.value[d] + DeltaAngle(c.value[d], v) * k;
        else v = c.value[d] + (v - c.value[d]) * k;
      }
      c.value[d] = v;
      c.has[d] = true;
      c.acc[d] = c.w[d] = 0;
    }
  }
}

void ClipPlayer::Write(Channel& c) {
  SceneObject* o = c.object.get();
  if (!o) return;
  switch (c.property) {
    case ClipProperty::kPosition:
    case ClipProperty::kRotation:
    case ClipProperty::kScale: {
      Transform& t = o->transform();
      const Vec3 now = c.property == ClipProperty::kPosition   ? t.localPosition()
                       : c.property == ClipProperty::kRotation ? t.localEulerAngles()
                                                               : t.localScale();
      Vec3 v = now;
      // Axes without a curve keep the value they have now. The base is the one read at binding, so
      // an add curve does not pile up: base 5 and curve value 2 give 7 in every frame.
      for (int d = 0; d < 3; ++d)
        if (c.has[d]) v[d] = Combine(c.mode, c.base[d], c.value[d]);
      if (v == now) return;
      if (c.property == ClipProperty::kPosition) t.SetLocalPosition(v);
      else if (c.property == ClipProperty::kRotation) t.SetLocalEulerAngles(v);
      else t.SetLocalScale(v);
      return;
    }
    case ClipProperty::kActive: {
      // A switch cannot be half on, so a blend between 0 and 1 flips at 0.5. SetActive() is called
      // only when the state really changes.
      const bool on = Combine(c.mode, c.base[0], c.value[0]) >= 0.5f;
      if (o->activeSelf() != on) o->SetActive(on);
      return;
    }
    case ClipProperty::kEnabled: {
      Component* comp = c.component.get();
      const bool on = Combine(c.mode, c.base[0], c.value[0]) >= 0.5f;
      if (comp && comp->enabled() != on) comp->SetEnabled(on);
      return;
    }
    case ClipProperty::kField: {
      // The field address points into the component, so it may be used only while the component
      // still exists.
      if (!c.component.get()) return;
      if (c.flagField) {
        *static_cast<bool*>(c.field) = Combine(c.mode, c.base[0], c.value[0]) >= 0.5f;
        return;
      }
      float* f = static_cast<float*>(c.field);
      for (int d = 0; d < c.dims; ++d)
        if (c.has[d]) f[d] = Combine(c.mode, c.base[d], c.value[d]);
      return;
    }
  }
}

}  // namespace vt
