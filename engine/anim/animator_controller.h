#pragma once
// A state machine for Animator components, loaded by name from assets/animators/<name>.json:
//
//   {"parameters": {"TriOpen": "trigger", "grounded": "bool", "speed": {"type": "float", "default": 1}},
//    "entry": "Shown",
//    "states": [
//      {"name": "Shown", "tween": {...}},
//      {"name": "Walk", "clip": "walk", "speed": 1.5, "speedParameter": "speed"},
//      {"name": "Close", "tween": {...}, "hideOnEnd": true,
//       "events": [{"at": 1, "function": "DeactiveBox", "optional": true}],
//       "transitions": [{"to": "Hidden", "exitTime": 1}]}],
//    "anyState": [{"to": "Open", "trigger": "TriOpen"}]}
//
// A state plays a clip (by name) or a tween (tween_clip.h). Transitions leave the current
// state, or any state, when all their conditions hold: "trigger" (consumed when taken),
// "conditions" [{"param", "op": true|false|greater|less|equals|notEqual, "value"}] and
// "exitTime" (the state's normalized time has reached it; 1 is the end of its clip).
// "duration" cross-fades over that many seconds. An any-state transition to the current state
// is taken only when it has a trigger (or "toSelf": true). State events fire at "at", a
// fraction of the state's clip.

#include "engine/anim/animation_clip.h"

#include <memory>
#include <string>
#include <vector>

namespace vt {

struct AnimatorParameter {
  enum class Type : std::uint8_t { kTrigger, kBool, kInt, kFloat };
  std::string name;
  Type type = Type::kTrigger;
  float defaultValue = 0;
};

struct AnimatorCondition {
  enum class Op : std::uint8_t { kTrue, kFalse, kGreater, kLess, kEquals, kNotEqual };
  int parameter = -1;
  Op op = Op::kTrue;
  float value = 0;
};

struct AnimatorTransition {
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  bool toSelf = false;
};

struct AnimatorStateDef {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null plays nothing (a missing clip)
  float speed = 1;
  int speedParameter = -1;
  bool loop = false;
  bool pingPong = false;
  bool hideOnEnd = false;
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
 public:
  static constexpr const char* kAssetKind = "animator";

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> anyState;
  int entry = 0;

  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;

  /// Reads a controller; problems go to `errors` and the bad parts are left out.
  static std::shared_ptr<AnimatorController> FromJson(const Json& json, const std::string& name,
                                                      std::vector<std::string>& errors);
  /// assets/animators/<name>.json, or null with a log line.
  static std::shared_ptr<AnimatorController> Load(const std::string& name);
};

}  // namespace vt
