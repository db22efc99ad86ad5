#pragma once
// Which clock drives an animation component: scaled time (freezes at time scale 0) or
// unscaled time (dialogs and the resume countdown move during a pause). In data:
// "updateMode": "normal" or "unscaled".

#include "engine/scene/reflection.h"

#include <cstdint>

namespace vt {

enum class UpdateMode : std::uint8_t { kNormal, kUnscaled };

template <>
struct FieldTraits<UpdateMode> {
  static const char* Name() { return "updateMode"; }
  static void ToJson(const UpdateMode& v, Json& out, DumpContext&) {
    out = v == UpdateMode::kUnscaled ? "unscaled" : "normal";
  }
  static void FromJson(UpdateMode& v, const Json& in, LoadContext& ctx) {
    const std::string s = in.is_string() ? in.get<std::string>() : "";
    if (s == "normal") v = UpdateMode::kNormal;
    else if (s == "unscaled") v = UpdateMode::kUnscaled;
    else detail::TypeError(ctx, "\"normal\" or \"unscaled\"", in);
  }
  static void Copy(UpdateMode& d, const UpdateMode& s, CloneContext&) { d = s; }
};

}  // namespace vt
