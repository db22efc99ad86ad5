#pragma once
// A clip: curves keyed by time for named objects below the animated root, and events at
// set times. Loaded by name from assets/clips/<name>.json:
//
//   {"length": 0.8, "wrap": "loop",
//    "curves": [
//      {"path": "Hips", "property": "position.y", "keys": [[0, 1.0], [0.4, 1.1]], "interp": "smooth"},
//      {"path": "LeftArm", "property": "rotation", "keys": [[0, 40, 0, 0], {"t": 0.4, "v": [-40, 0, 0], "interp": "step"}]},
//      {"path": "Body", "component": "MeshRenderer", "field": "color.a", "keys": [[0, 1], [0.8, 0]]}],
//    "events": [{"time": 0.4, "function": "PlaySneakerLeft", "int": 2, "optional": true}]}
//
// Paths are relative to the root ("" or "." is the root itself); a path without "/" names the
// first descendant of that name (bone names are unique in a rig). Transform properties are
// local "position", "rotation" (Euler degrees) and "scale", whole or one axis (".x" ".y" ".z").
// A field is any reflected float, vector or colour of a component on that object, whole or one
// part (".x" ".y" ".z" ".w", ".r" ".g" ".b" ".a"); bool fields and "active" / "enabled" are held
// steps (on from 0.5). "mode" "add" or "multiply" applies the curve to the value the target had
// when it was first bound, instead of replacing it.

#include "engine/anim/curve.h"
#include "engine/scene/component_type.h"
#include "engine/scene/reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace vt {

/// How time runs past the end of a clip. Default means "as the clip says".
enum class WrapMode : std::uint8_t { kDefault, kOnce, kLoop, kPingPong, kClampForever };
bool ParseWrapMode(std::string_view name, WrapMode& out);
const char* WrapModeName(WrapMode mode);

/// In data: "default", "once", "loop", "pingPong" or "clampForever".
template <>
struct FieldTraits<WrapMode> {
  static const char* Name() { return "wrapMode"; }
  static void ToJson(const WrapMode& v, Json& out, DumpContext&) { out = WrapModeName(v); }
  static void FromJson(WrapMode& v, const Json& in, LoadContext& ctx) {
    if (!in.is_string() || !ParseWrapMode(in.get<std::string>(), v))
      detail::TypeError(ctx, "once, loop, pingPong, clampForever or default", in);
  }
  static void Copy(WrapMode& d, const WrapMode& s, CloneContext&) { d = s; }
};

enum class ClipProperty : std::uint8_t {
  kPosition,  // local position
  kRotation,  // local Euler degrees
  kScale,     // local scale
  kActive,    // the object's own active flag
  kEnabled,   // a component's enabled flag
  kField,     // a reflected field of a component
};

enum class CurveMode : std::uint8_t { kAbsolute, kAdd, kMultiply };

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::kPosition;
  std::string component;  // type name, for fields and enabled flags
  std::string field;      // field name without its part suffix
  int firstAxis = 0;      // the first part the curve writes ("position.y" is 1, "color.a" 3)
  bool wholeValue = true; // false when a part suffix was given
  CurveMode mode = CurveMode::kAbsolute;
  Curve curve;
};

struct ClipEvent {
  float time = 0;
  std::string function;
  MethodArg arg;
  /// A missing receiver is normal for this event (shared clips and dialogs).
  bool optional = false;
  mutable bool warned = false;
};

class AnimationClip {
 public:
  static constexpr const char* kAssetKind = "clip";

  std::string name;
  float length = 0;
  WrapMode wrapMode = WrapMode::kOnce;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // by time

  bool loops() const { return wrapMode == WrapMode::kLoop || wrapMode == WrapMode::kPingPong; }

  /// Reads a clip; problems are appended to `errors` and the bad parts left out.
  static std::shared_ptr<AnimationClip> FromJson(const Json& json, const std::string& name,
                                                 std::vector<std::string>& errors);
  /// assets/clips/<name>.json, or null (with a log line) when missing or unreadable.
  static std::shared_ptr<AnimationClip> Load(const std::string& name);

  /// Finishes a clip built in code: sorts events, sets the length from the last key when it
  /// is 0 and prepares smooth curves.
  void Finish();
};

}  // namespace vt
