/*
 * Turns the JSON of a tween into an AnimationClip. TweenToClip reads the settings of the whole
 * tween, then gives each entry of "tracks" to ReadTrack with a fresh curve; ReadTrack first
 * settles what the curve drives, with SetField for component fields, and then fills in its keys
 * through ReadValue. Problems are appended to the caller's error list and reading goes on. A track
 * that ReadTrack rejects is left out while the others stay, so the result is never null. Key times
 * come in as fractions of the duration and leave as seconds.
 */
#include "engine/anim/tween_clip.h"

#include "engine/anim/data_file.h"

#include <algorithm>

namespace vt {

namespace {
constexpr const char* kDefaultAlphaField = "CanvasGroup.alpha";
constexpr const char* kDefaultColorField = "Image.color";

// Accepts one number or a list of 1 to 4 numbers. `out` is cleared first so callers can reuse one
// vector, but after a false return it may hold the values read before the bad one.
bool ReadValue(const Json& j, std::vector<float>& out) {
  out.clear();
  if (j.is_number()) {
    out.push_back(j.get<float>());
    return true;
  }
  if (!j.is_array() || j.empty() || j.size() > 4) return false;
  for (const Json& e : j) {
    if (!e.is_number()) return false;
    out.push_back(e.get<float>());
  }
  return true;
}

// "Component.field" or "Component.field.a" into a clip curve's target.
bool SetField(ClipCurve& c, const std::string& text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size()) return false;
  c.property = ClipProperty::kField;
  c.component = text.substr(0, dot);
  std::string field = text.substr(dot + 1);
  const std::size_t part = field.find('.');
  c.wholeValue = part == std::string::npos;
  c.firstAxis = 0;
  // For "Image.color.a" the field is "color.a" with its dot at 5 and size 7, so exactly one letter
  // follows. It is not in "xyzw" but has index 3 in "rgba", which gives firstAxis 3 and the field
  // "color".
  if (!c.wholeValue) {
    if (field.size() != part + 2) return false;
    const std::string axes = "xyzw", colours = "rgba";
    std::size_t a = axes.find(field[part + 1]);
    if (a == std::string::npos) a = colours.find(field[part + 1]);
    if (a == std::string::npos) return false;
    c.firstAxis = static_cast<int>(a);
    field.resize(part);
  }
  c.field = field;
  return true;
}

// False means the track must be dropped. A bad "path" or "interp", or a "field" that is not a
// string, is only reported and the track goes on without it.
bool ReadTrack(const Json& j, float duration, ClipCurve& c, const std::string& where, std::vector<std::string>& errors) {
  if (!j.is_object()) return errors.push_back(where + ": a track must be an object"), false;
  anim_data::CheckKeys(j, {"property", "path", "field", "from", "to", "start", "end", "keys", "interp", "comment"}, where,
                       errors);
  auto p = j.find("property");
  const std::string property = p != j.end() && p->is_string() ? p->get<std::string>() : "";
  if (auto path = j.find("path"); path != j.end()) {
    // "." names the animated object itself, which a curve stores as an empty path.
    if (path->is_string()) c.path = path->get<std::string>() == "." ? "" : path->get<std::string>();
    else errors.push_back(where + ": \"path\" must be a string");
  }
  std::string field;
  if (auto f = j.find("field"); f != j.end()) {
    if (f->is_string()) field = f->get<std::string>();
    else errors.push_back(where + ": \"field\" must be \"Component.field\"");
  }
  if (property == "scale") {
    c.property = ClipProperty::kScale;
    c.mode = CurveMode::kMultiply;
  } else if (property == "move") {
    c.property = ClipProperty::kPosition;
    c.mode = CurveMode::kAdd;
  } else if (property == "rotate") {
    c.property = ClipProperty::kRotation;
    c.mode = CurveMode::kAdd;
  } else if (property == "alpha" || property == "color") {
    if (field.empty()) field = property == "alpha" ? kDefaultAlphaField : kDefaultColorField;
  } else {
    return errors.push_back(where + ": \"property\" is scale, move, rotate, alpha or color"), false;
  }
  // Runs after the mode is chosen: a field replaces the transform as the target but keeps the
  // mode, so a "move" with a field still adds its offset.
  if (!field.empty() && !SetField(c, field))
    return errors.push_back(where + ": \"field\" must be \"Component.field\", got \"" + field + "\""), false;

  Interp shape = Interp::kLinear;
  if (auto s = j.find("interp"); s != j.end())
    if (!s->is_string() || !ParseInterp(s->get<std::string>(), shape))
      errors.push_back(where + ": unknown interp " + s->dump());
  Curve& k = c.curve;
  std::vector<float> v;
  // The first key fixes how many values each key has. Times, values and shapes grow together: one
  // time, `dims` values and one shape per key. With a duration of 0.25 the fraction 0.6 becomes
  // 0.15 s.
  auto addKey = [&](float fraction, const std::vector<float>& value) {
    if (k.times.empty()) k.dims = static_cast<int>(value.size());
    if (static_cast<int>(value.size()) != k.dims) return false;
    k.times.push_back(std::max(0.0f, fraction) * duration);
    k.values.insert(k.values.end(), value.begin(), value.end());
    k.shapes.push_back(shape);
    return true;
  };
  if (auto keys = j.find("keys"); keys != j.end()) {
    if (!keys->is_array() || keys->empty()) return errors.push_back(where + ": \"keys\" must be a list"), false;
    // Starting at 0 rejects a negative first fraction. Equal fractions pass, so a value can jump
    // at one moment.
    float last = 0;
    for (const Json& key : *keys) {
      if (!key.is_array() || key.size() < 2 || !key[0].is_number() || key[0].get<float>() < last)
        return errors.push_back(where + ": keys are [fraction, value...] in order"), false;
      last = key[0].get<float>();
      // The values follow the fraction in the same list: [0.6, 1.05] leaves [1.05] for ReadValue.
      if (!ReadValue(Json(key.begin() + 1, key.end()), v))
        return errors.push_back(where + ": keys are [fraction, value...] in order"), false;
      if (!addKey(last, v)) return errors.push_back(where + ": every key needs the same number of values"), false;
    }
  } else {
    auto to = j.find("to");
    if (to == j.end() || !ReadValue(*to, v)) return errors.push_back(where + ": needs \"to\" or \"keys\""), false;
    // Kept as a copy because `v` is reused to read "from".
    std::vector<float> target = v;
    if (auto from = j.find("from"); from != j.end()) {
      if (!ReadValue(*from, v) || v.size() != target.size())
        return errors.push_back(where + ": \"from\" and \"to\" need the same number of values"), false;
      auto fraction = [&](const char* key, float fallback) {
        auto f = j.find(key);
        return f != j.end() && f->is_number() ? std::clamp(f->get<float>(), 0.0f, 1.0f) : fallback;
      };
      // The end is never before the start: "start" 0.8 with "end" 0.5 puts both keys at 0.8, which
      // keeps the times in order.
      const float start = fraction("start", 0), end = std::max(start, fraction("end", 1));
      addKey(start, v);
      addKey(end, target);
    } else {
      addKey(0, target);
    }
  }
  const int dims = k.dims;
  const bool transform = c.property != ClipProperty::kField;
  // A move of [x, y] on the transform leaves z alone.
  if (transform && c.mode == CurveMode::kAdd && dims == 2) c.wholeValue = false;
  // Scale takes 1 or 3 values, move and rotate 2 or 3, as both use the add mode. Curves on
  // component fields are not checked here, since their size depends on the field.
  if (transform && !(dims == 3 || (dims == 1 && c.property == ClipProperty::kScale) || (dims == 2 && !c.wholeValue)))
    return errors.push_back(where + ": " + property + " takes " + (property == "scale" ? "one value or x, y, z" : "x, y (, z)")), false;
  return true;
}
}  // namespace

std::shared_ptr<AnimationClip> TweenToClip(const Json& tween, const std::string& name, std::vector<std::string>& errors) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  const std::string where = "tween " + name;
  if (!tween.is_object()) {
    errors.push_back(where + ": a tween must be an object");
    clip->Finish();
    return clip;
  }
  anim_data::CheckKeys(tween, {"duration", "wrap", "tracks", "comment"}, where, errors);
  // A tween without "duration" stays at 0 with no error and becomes a pose, with its keys at time
  // 0.
  float duration = 0;
  if (auto d = tween.find("duration"); d != tween.end()) {
    if (d->is_number() && d->get<float>() >= 0) duration = d->get<float>();
    else errors.push_back(where + ": \"duration\" must be seconds");
  }
  clip->length = duration;
  if (auto w = tween.find("wrap"); w != tween.end()) {
    WrapMode mode = WrapMode::kOnce;
    // kDefault is refused even when the parser knows it; on an error the clip keeps the wrap mode
    // it was created with.
    if (w->is_string() && ParseWrapMode(w->get<std::string>(), mode) && mode != WrapMode::kDefault) clip->wrapMode = mode;
    else errors.push_back(where + ": \"wrap\" is once, loop, pingPong or clampForever");
  }
  if (auto tracks = tween.find("tracks"); tracks != tween.end() && tracks->is_array()) {
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      ClipCurve c;
      if (ReadTrack((*tracks)[i], duration, c, where + " track " + std::to_string(i), errors))
        clip->curves.push_back(std::move(c));
    }
  } else {
    errors.push_back(where + ": needs a list of \"tracks\"");
  }
  clip->Finish();
  // A zero-length tween is a pose; Finish must not stretch it to its keys.
  clip->length = duration;
  return clip;
}

}  // namespace vt
