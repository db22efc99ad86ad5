/*
 * Turns a clip's JSON into curves and events, gathering problems as text instead of stopping at
 * the first bad entry. FromJson checks the top-level fields, gives each list entry to ReadCurve or
 * ReadEvent and keeps those that return true. Finish then sorts the events, fills in a missing
 * length and prepares the curves, so it has to come after both lists are complete. Lesser
 * mistakes, such as an unknown interp or mode, are reported while the entry stays. FromJson
 * returns a clip even on failure, so callers must look at the errors list.
 */
#include "engine/anim/animation_clip.h"

#include "engine/anim/data_file.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {
struct WrapName {
  const char* name;
  WrapMode mode;
};
// Read in both directions, by ParseWrapMode and WrapModeName. A mode added to the enum needs a row
// here, or it is written out as "default" and cannot be parsed.
constexpr WrapName kWrapNames[] = {{"default", WrapMode::kDefault},
                                   {"once", WrapMode::kOnce},
                                   {"loop", WrapMode::kLoop},
                                   {"pingPong", WrapMode::kPingPong},
                                   {"clampForever", WrapMode::kClampForever}};

using anim_data::CheckKeys;

// Vector and colour letters share the same indices, so "color.a" and a ".w" part both mean 3.
int AxisOf(char c) {
  switch (c) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
  }
}

// "color.a" gives ("color", 3); "position" gives ("position", -1). False on a bad suffix.
bool SplitPart(const std::string& text, std::string& base, int& axis) {
  const std::size_t dot = text.find('.');
  axis = -1;
  base = text.substr(0, dot);
  if (dot == std::string::npos) return true;
  // Exactly one character may follow the first dot: "color.rg" has 8 characters where dot 5 allows
  // 7, so it fails.
  if (text.size() != dot + 2) return false;
  axis = AxisOf(text[dot + 1]);
  return axis >= 0;
}

// Fills three arrays in step: one time and one shape per key, and dims values per key laid end to
// end. On false the curve may be half filled, so the caller must drop it.
bool ReadKeys(const Json& keys, Interp shape, Curve& curve, const std::string& where, std::vector<std::string>& errors) {
  if (!keys.is_array() || keys.empty()) {
    errors.push_back(where + ": \"keys\" must be a non-empty list");
    return false;
  }
  curve.dims = 0;
  float last = -1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Json& k = keys[i];
    const std::string at = where + " key " + std::to_string(i);
    float t = 0;
    Interp keyShape = shape;
    std::vector<float> v;
    // Accepts a bare number or a list read from index `from`: 1 skips the time at the front of a
    // list key, 0 takes all of "v".
    auto readValues = [&](const Json& j, std::size_t from) {
      if (j.is_number()) {
        v.push_back(j.get<float>());
        return true;
      }
      if (!j.is_array()) return false;
      for (std::size_t n = from; n < j.size(); ++n) {
        if (!j[n].is_number()) return false;
        v.push_back(j[n].get<float>());
      }
      return true;
    };
    if (k.is_array()) {
      // [0.4, 1, 2, 3] gives time 0.4 and values 1, 2, 3. The size test guarantees at least one
      // value, as v.empty() does for object keys.
      if (k.size() < 2 || !k[0].is_number() || !readValues(k, 1)) {
        errors.push_back(at + ": expected [time, value...], got " + k.dump());
        return false;
      }
      t = k[0].get<float>();
    } else if (k.is_object()) {
      CheckKeys(k, {"t", "v", "interp"}, at, errors);
      auto tt = k.find("t");
      auto vv = k.find("v");
      if (tt == k.end() || !tt->is_number() || vv == k.end() || !readValues(*vv, 0) || v.empty()) {
        errors.push_back(at + ": expected {\"t\": time, \"v\": value}");
        return false;
      }
      t = tt->get<float>();
      if (auto s = k.find("interp"); s != k.end()) {
        if (!s->is_string() || !ParseInterp(s->get<std::string>(), keyShape))
          errors.push_back(at + ": unknown interp " + s->dump());
      }
    } else {
      errors.push_back(at + ": a key is [time, value...] or {\"t\", \"v\"}");
      return false;
    }
    // The finite test is needed because NaN would pass both comparisons. Two keys at the same time
    // are accepted, since only a step backwards is refused.
    if (!std::isfinite(t) || t < 0 || t < last) {
      errors.push_back(at + ": times must be finite, from 0 and ascending");
      return false;
    }
    // The first key sets the width for the whole curve. Each key has at least one value by now, so
    // 0 can stand for "not set yet".
    if (curve.dims == 0) curve.dims = static_cast<int>(v.size());
    if (static_cast<int>(v.size()) != curve.dims || curve.dims > 4) {
      errors.push_back(at + ": every key needs the same 1 to 4 values");
      return false;
    }
    last = t;
    curve.times.push_back(t);
    curve.values.insert(curve.values.end(), v.begin(), v.end());
    curve.shapes.push_back(keyShape);
  }
  return true;
}

// False means the curve must be left out. The early exits use the comma operator: the message is
// pushed, then false is returned.
bool ReadCurve(const Json& j, ClipCurve& out, const std::string& where, std::vector<std::string>& errors) {
  if (!j.is_object()) {
    errors.push_back(where + ": a curve must be an object");
    return false;
  }
  CheckKeys(j, {"path", "property", "component", "field", "keys", "interp", "mode", "comment"}, where, errors);
  if (auto p = j.find("path"); p != j.end()) {
    if (!p->is_string()) return errors.push_back(where + ": \"path\" must be a string"), false;
    out.path = p->get<std::string>();
    // "." and "" both name the root, so only the empty form is stored.
    if (out.path == ".") out.path.clear();
  }
  int axis = -1;
  std::string base;
  auto comp = j.find("component");
  // The presence of "component" alone decides the kind of curve; a "property" beside it is not
  // read.
  if (comp != j.end()) {
    auto f = j.find("field");
    if (!comp->is_string() || comp->get<std::string>().empty() || f == j.end() || !f->is_string() ||
        !SplitPart(f->get<std::string>(), base, axis) || base.empty())
      return errors.push_back(where + ": a field curve needs \"component\" and \"field\" (\"color\", \"color.a\")"), false;
    out.component = comp->get<std::string>();
    out.field = base;
    out.property = base == "enabled" ? ClipProperty::kEnabled : ClipProperty::kField;
  } else {
    auto p = j.find("property");
    if (p == j.end() || !p->is_string() || !SplitPart(p->get<std::string>(), base, axis))
      return errors.push_back(where + ": needs \"property\" (position, rotation, scale, active) or \"component\" and \"field\""), false;
    // "active" with a part suffix falls through to the unknown property error, because a flag has
    // no axes.
    if (base == "position") out.property = ClipProperty::kPosition;
    else if (base == "rotation") out.property = ClipProperty::kRotation;
    else if (base == "scale") out.property = ClipProperty::kScale;
    else if (base == "active" && axis < 0) out.property = ClipProperty::kActive;
    else return errors.push_back(where + ": unknown property \"" + p->get<std::string>() + "\""), false;
    if (axis > 2) return errors.push_back(where + ": transforms have axes x, y and z"), false;
  }
  // "position" has axis -1 and becomes a whole value from axis 0; "position.y" has axis 1 and
  // becomes a part starting at 1.
  out.wholeValue = axis < 0;
  out.firstAxis = std::max(axis, 0);
  Interp shape = Interp::kLinear;
  if (auto s = j.find("interp"); s != j.end())
    if (!s->is_string() || !ParseInterp(s->get<std::string>(), shape))
      errors.push_back(where + ": unknown interp " + s->dump());
  if (auto m = j.find("mode"); m != j.end()) {
    // A mode that is not a string becomes empty text and so ends in the error branch below. The
    // curve is still kept, as absolute.
    const std::string mode = m->is_string() ? m->get<std::string>() : "";
    if (mode == "add") out.mode = CurveMode::kAdd;
    else if (mode == "multiply") out.mode = CurveMode::kMultiply;
    else if (mode != "absolute") errors.push_back(where + ": \"mode\" is absolute, add or multiply");
  }
  auto keys = j.find("keys");
  if (keys == j.end()) return errors.push_back(where + ": needs \"keys\""), false;
  if (!ReadKeys(*keys, shape, out.curve, where, errors)) return false;
  // The width is known only once the keys are read, so the fit is checked last. A part may spread
  // over the axes after it: "position.y" with two values fits (1 + 2 = 3), "position.z" with two
  // does not (2 + 2 = 4). Fields have four parts, so "color.a" takes one value (3 + 1 = 4).
  const int dims = out.curve.dims;
  const bool flag = out.property == ClipProperty::kActive || out.property == ClipProperty::kEnabled;
  const bool transform = out.property == ClipProperty::kPosition || out.property == ClipProperty::kRotation ||
                         out.property == ClipProperty::kScale;
  if (flag && dims != 1) return errors.push_back(where + ": flags take one value per key"), false;
  if (transform && !(out.wholeValue ? dims == 3 || dims == 1 : out.firstAxis + dims <= 3))
    return errors.push_back(where + ": transform keys take x, y, z (or one value for all three)"), false;
  if (!transform && out.firstAxis + dims > 4) return errors.push_back(where + ": too many values for the field part"), false;
  return true;
}

bool ReadEvent(const Json& j, ClipEvent& out, const std::string& where, std::vector<std::string>& errors) {
  if (!j.is_object()) return errors.push_back(where + ": an event must be an object"), false;
  CheckKeys(j, {"time", "function", "int", "float", "string", "optional", "comment"}, where, errors);
  auto t = j.find("time");
  auto f = j.find("function");
  if (t == j.end() || !t->is_number() || t->get<float>() < 0 || f == j.end() || !f->is_string() ||
      f->get<std::string>().empty())
    return errors.push_back(where + ": an event needs \"time\" (seconds, from 0) and \"function\""), false;
  out.time = t->get<float>();
  out.function = f->get<std::string>();
  // At most one argument is taken: "int" wins over "float", and "float" over "string". A value of
  // the wrong type is reported, but the event is kept with its default argument.
  if (auto a = j.find("int"); a != j.end()) {
    if (a->is_number_integer()) out.arg = MethodArg::Int(a->get<int>());
    else errors.push_back(where + ": \"int\" must be an integer");
  } else if (auto a = j.find("float"); a != j.end()) {
    if (a->is_number()) out.arg = MethodArg::Float(a->get<float>());
    else errors.push_back(where + ": \"float\" must be a number");
  } else if (auto a = j.find("string"); a != j.end()) {
    if (a->is_string()) out.arg = MethodArg::String(a->get<std::string>());
    else errors.push_back(where + ": \"string\" must be a string");
  }
  if (auto o = j.find("optional"); o != j.end()) {
    if (o->is_boolean()) out.optional = o->get<bool>();
    else errors.push_back(where + ": \"optional\" must be true or false");
  }
  return true;
}
}  // namespace

// `out` is left as it was when the name is unknown.
bool ParseWrapMode(std::string_view name, WrapMode& out) {
  for (const WrapName& w : kWrapNames)
    if (name == w.name) {
      out = w.mode;
      return true;
    }
  return false;
}

const char* WrapModeName(WrapMode mode) {
  for (const WrapName& w : kWrapNames)
    if (w.mode == mode) return w.name;
  return "default";
}

void AnimationClip::Finish() {
  // The stable sort keeps events with equal times in the order they were written.
  std::stable_sort(events.begin(), events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  // Without a set length the clip runs to its latest key or event: curves ending at 0.4 and 0.8
  // with an event at 1.0 give 1.0. This must come before the loop below, which compares key times
  // with the length.
  if (length <= 0) {
    for (const ClipCurve& c : curves) length = std::max(length, c.curve.endTime());
    for (const ClipEvent& e : events) length = std::max(length, e.time);
  }
  for (ClipCurve& c : curves) {
    const Curve& k = c.curve;
    const int n = k.keyCount();
    // A curve counts as cyclic when the clip loops, its keys span the whole clip and the first and
    // last values agree. Keys at 0, 0.4 and 0.8 with values 1, 1.1 and 1 qualify in a clip of 0.8
    // s; two such keys would only hold one value, hence the minimum of three.
    bool cyclic = loops() && n >= 3 && k.times[0] <= 0 && std::fabs(k.times[n - 1] - length) < 1e-4f;
    // Values lie flat, so with three keys of three parts the last y is at 2 * 3 + 1 = 7 and is
    // compared with index 1. One differing part is enough to clear the flag.
    for (int d = 0; cyclic && d < k.dims; ++d)
      cyclic = std::fabs(k.values[d] - k.values[(n - 1) * k.dims + d]) < 1e-4f;
    c.curve.Prepare(cyclic);
  }
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, const std::string& name,
                                                       std::vector<std::string>& errors) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  const std::string where = "clip " + name;
  if (!json.is_object()) {
    errors.push_back(where + ": a clip must be an object");
    return clip;
  }
  CheckKeys(json, {"length", "wrap", "curves", "events", "comment"}, where, errors);
  if (auto l = json.find("length"); l != json.end()) {
    // A length of 0 is accepted and means the same as leaving it out: Finish works it out.
    if (l->is_number() && l->get<float>() >= 0) clip->length = l->get<float>();
    else errors.push_back(where + ": \"length\" must be a number of seconds");
  }
  if (auto w = json.find("wrap"); w != json.end()) {
    WrapMode mode = WrapMode::kOnce;
    // "default" is refused because it means "as the clip says", and this is the clip. On an error
    // the clip keeps kOnce.
    if (w->is_string() && ParseWrapMode(w->get<std::string>(), mode) && mode != WrapMode::kDefault) clip->wrapMode = mode;
    else errors.push_back(where + ": \"wrap\" is once, loop, pingPong or clampForever");
  }
  if (auto cs = json.find("curves"); cs != json.end()) {
    if (!cs->is_array()) errors.push_back(where + ": \"curves\" must be a list");
    else
      for (std::size_t i = 0; i < cs->size(); ++i) {
        ClipCurve c;
        // The number in a message is the position in the JSON list, from 0. It can differ from the
        // index in clip->curves, as rejected curves leave no gap.
        if (ReadCurve((*cs)[i], c, where + " curve " + std::to_string(i), errors)) clip->curves.push_back(std::move(c));
      }
  }
  if (auto es = json.find("events"); es != json.end()) {
    if (!es->is_array()) errors.push_back(where + ": \"events\" must be a list");
    else
      for (std::size_t i = 0; i < es->size(); ++i) {
        ClipEvent e;
        if (ReadEvent((*es)[i], e, where + " event " + std::to_string(i), errors)) clip->events.push_back(std::move(e));
      }
  }
  clip->Finish();
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& name) {
  return anim_data::LoadNamed<AnimationClip>("clips", name);
}

}  // namespace vt
