/*
 * Turns the JSON description of a state machine into an AnimatorController in which every name has
 * become an index. FromJson() works in passes whose order matters: parameters first, then state
 * names, then each state's clip and settings, then the transitions and the entry, because later
 * passes look up what earlier ones stored. Problems are appended to one shared list of errors and
 * reading goes on with the next part where it can. Events written on a state go into a clip that
 * belongs to that state alone, with their fractions converted to seconds.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/tween_clip.h"
#include "engine/anim/data_file.h"
#include "engine/scene/asset.h"

#include <algorithm>

namespace vt {

namespace {
using anim_data::CheckKeys;

// Names must match exactly, case included. Any other text returns false and leaves t as it was,
// and the caller reports it.
bool ParseType(const std::string& s, AnimatorParameter::Type& t) {
  using T = AnimatorParameter::Type;
  if (s == "trigger") t = T::kTrigger;
  else if (s == "bool") t = T::kBool;
  else if (s == "int") t = T::kInt;
  else if (s == "float") t = T::kFloat;
  else return false;
  return true;
}

// Has the same contract as ParseType(). The accepted names are also spelled out in the error text
// of ReadTransitions(), so a new operator has to be added in both places.
bool ParseOp(const std::string& s, AnimatorCondition::Op& op) {
  using O = AnimatorCondition::Op;
  if (s == "true") op = O::kTrue;
  else if (s == "false") op = O::kFalse;
  else if (s == "greater") op = O::kGreater;
  else if (s == "less") op = O::kLess;
  else if (s == "equals") op = O::kEquals;
  else if (s == "notEqual") op = O::kNotEqual;
  else return false;
  return true;
}

// Transitions name their target state; they are read once every state is known.
void ReadTransitions(const Json& list, AnimatorController& c, std::vector<AnimatorTransition>& out,
                     const std::string& where, std::vector<std::string>& errors) {
  if (!list.is_array()) {
    errors.push_back(where + ": transitions must be a list");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& j = list[i];
    // The number is the position in the JSON list, rejected entries included, so it can differ
    // from the position in out.
    const std::string at = where + " transition " + std::to_string(i);
    if (!j.is_object()) {
      errors.push_back(at + ": must be an object");
      continue;
    }
    CheckKeys(j, {"to", "trigger", "conditions", "exitTime", "duration", "toSelf", "comment"}, at, errors);
    AnimatorTransition t;
    auto to = j.find("to");
    // A missing, non-string or unknown target ends as -1, so the single test below covers all
    // three cases.
    t.to = to != j.end() && to->is_string() ? c.FindState(to->get<std::string>()) : -1;
    if (t.to < 0) {
      errors.push_back(at + ": \"to\" must name a state, got " + (to != j.end() ? to->dump() : "nothing"));
      continue;
    }
    bool ok = true;
    if (auto trig = j.find("trigger"); trig != j.end()) {
      // The index is tested before it is used on parameters; a parameter of another type is
      // refused here even though its name exists.
      const int p = trig->is_string() ? c.FindParameter(trig->get<std::string>()) : -1;
      if (p < 0 || c.parameters[p].type != AnimatorParameter::Type::kTrigger) {
        errors.push_back(at + ": \"trigger\" must name a trigger parameter, got " + trig->dump());
        ok = false;
      } else {
        // The shorthand becomes an ordinary kTrue condition and, being read first, stands ahead of
        // those from "conditions".
        t.conditions.push_back({p, AnimatorCondition::Op::kTrue, 0});
      }
    }
    if (auto conds = j.find("conditions"); conds != j.end()) {
      if (!conds->is_array()) {
        errors.push_back(at + ": \"conditions\" must be a list");
        ok = false;
      } else {
        for (const Json& cj : *conds) {
          AnimatorCondition cond;
          // For an entry that is not an object both iterators are end(), so one test below catches
          // a wrong shape, an unknown parameter and a missing or unknown operator.
          auto p = cj.is_object() ? cj.find("param") : cj.end();
          auto op = cj.is_object() ? cj.find("op") : cj.end();
          cond.parameter = p != cj.end() && p->is_string() ? c.FindParameter(p->get<std::string>()) : -1;
          if (cond.parameter < 0 || op == cj.end() || !op->is_string() || !ParseOp(op->get<std::string>(), cond.op)) {
            errors.push_back(at + ": a condition is {\"param\": name, \"op\": true|false|greater|less|equals|notEqual, \"value\"}");
            // Reading continues after a bad condition so that one load reports all of them; the
            // flag drops the transition at the end.
            ok = false;
            continue;
          }
          if (auto v = cj.find("value"); v != cj.end()) {
            if (v->is_number()) cond.value = v->get<float>();
            else errors.push_back(at + ": \"value\" must be a number");
          }
          t.conditions.push_back(cond);
        }
      }
    }
    if (auto e = j.find("exitTime"); e != j.end()) {
      if (e->is_number() && e->get<float>() >= 0) t.hasExitTime = true, t.exitTime = e->get<float>();
      else errors.push_back(at + ": \"exitTime\" must be a fraction of the state (1 is its end)");
    }
    if (auto d = j.find("duration"); d != j.end()) {
      if (d->is_number() && d->get<float>() >= 0) t.duration = d->get<float>();
      else errors.push_back(at + ": \"duration\" must be seconds");
    }
    if (auto s = j.find("toSelf"); s != j.end() && s->is_boolean()) t.toSelf = s->get<bool>();
    // With no condition and no exit time there would be nothing to wait for, and the transition
    // would hold at once.
    if (t.conditions.empty() && !t.hasExitTime) {
      errors.push_back(at + ": a transition needs a trigger, conditions or an exit time");
      ok = false;
    }
    // A transition with a bad trigger or condition is left out whole: keeping only its good
    // conditions would make it easier to take than the data asks for.
    if (ok) out.push_back(std::move(t));
  }
}

void ReadStateEvents(const Json& list, AnimationClip& clip, const std::string& where, std::vector<std::string>& errors) {
  if (!list.is_array()) {
    errors.push_back(where + ": \"events\" must be a list");
    return;
  }
  for (const Json& j : list) {
    auto at = j.is_object() ? j.find("at") : j.end();
    auto f = j.is_object() ? j.find("function") : j.end();
    if (at == j.end() || !at->is_number() || f == j.end() || !f->is_string()) {
      errors.push_back(where + ": a state event is {\"at\": fraction, \"function\": name}");
      continue;
    }
    CheckKeys(j, {"at", "function", "int", "float", "string", "optional", "comment"}, where, errors);
    ClipEvent e;
    // The fraction becomes seconds: 0.5 in a clip of 2 seconds is 1, and a negative fraction
    // counts as 0. This needs the clip's final length, so the length must be set before events are
    // read.
    e.time = std::max(0.0f, at->get<float>()) * clip.length;
    e.function = f->get<std::string>();
    // An event carries one argument, the first usable one in the order int, float, string. An
    // "int" of 1.5 is not an integer, so it is passed over and the next key is tried.
    if (auto a = j.find("int"); a != j.end() && a->is_number_integer()) e.arg = MethodArg::Int(a->get<int>());
    else if (auto a = j.find("float"); a != j.end() && a->is_number()) e.arg = MethodArg::Float(a->get<float>());
    else if (auto a = j.find("string"); a != j.end() && a->is_string()) e.arg = MethodArg::String(a->get<std::string>());
    if (auto o = j.find("optional"); o != j.end() && o->is_boolean()) e.optional = o->get<bool>();
    clip.events.push_back(std::move(e));
  }
  // The length is put back after Finish(), because the event times above were computed from it and
  // must stay the same fractions of the clip.
  const float length = clip.length;
  clip.Finish();
  clip.length = length;
}
}  // namespace

int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// The result is never null, even when the JSON is unusable; entries in errors are the only sign
// that something was left out.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, const std::string& name,
                                                                 std::vector<std::string>& errors) {
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  const std::string where = "animator " + name;
  if (!json.is_object()) {
    errors.push_back(where + ": a controller must be an object");
    return c;
  }
  CheckKeys(json, {"parameters", "entry", "states", "anyState", "comment"}, where, errors);
  if (auto ps = json.find("parameters"); ps != json.end()) {
    if (!ps->is_object()) errors.push_back(where + ": \"parameters\" maps names to types");
    else
      for (auto it = ps->begin(); it != ps->end(); ++it) {
        AnimatorParameter p;
        p.name = it.key();
        const Json& v = it.value();
        // A parameter is either a plain type name or an object with a "type" key. Any other shape
        // gives null here and is reported below.
        const Json* type = v.is_string() ? &v : (v.is_object() && v.contains("type") ? &v["type"] : nullptr);
        if (!type || !type->is_string() || !ParseType(type->get<std::string>(), p.type)) {
          errors.push_back(where + ": parameter \"" + p.name + "\" needs a type (trigger, bool, int, float)");
          continue;
        }
        // Defaults are kept as float for all types, so true is stored as 1 and false as 0. The
        // short form has no default and keeps 0.
        if (v.is_object())
          if (auto d = v.find("default"); d != v.end()) {
            if (d->is_number()) p.defaultValue = d->get<float>();
            else if (d->is_boolean()) p.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
          }
        c->parameters.push_back(std::move(p));
      }
  }
  auto states = json.find("states");
  // This early return leaves a controller with no states while entry is still 0, so users must
  // check that states is not empty before indexing with entry.
  if (states == json.end() || !states->is_array() || states->empty()) {
    errors.push_back(where + ": needs a list of \"states\"");
    return c;
  }
  // States first, so that transitions can name any of them.
  for (std::size_t i = 0; i < states->size(); ++i) {
    const Json& sj = (*states)[i];
    AnimatorStateDef s;
    auto n = sj.is_object() ? sj.find("name") : sj.end();
    s.name = n != sj.end() && n->is_string() ? n->get<std::string>() : "";
    // A state with a bad name still takes its slot, because the passes below pair states[i] with
    // entry i of the JSON list. An unnamed state at index 2 becomes "State2", and a second "Open"
    // at index 3 becomes "Open#3".
    if (s.name.empty() || c->FindState(s.name) >= 0) {
      errors.push_back(where + " state " + std::to_string(i) + ": needs a unique \"name\"");
      s.name = s.name.empty() ? "State" + std::to_string(i) : s.name + "#" + std::to_string(i);
    }
    c->states.push_back(std::move(s));
  }
  for (std::size_t i = 0; i < states->size(); ++i) {
    const Json& sj = (*states)[i];
    // The reference stays valid because states stops growing after the loop above.
    AnimatorStateDef& s = c->states[i];
    const std::string at = where + " state " + s.name;
    if (!sj.is_object()) {
      errors.push_back(at + ": must be an object");
      continue;
    }
    CheckKeys(sj, {"name", "clip", "tween", "speed", "speedParameter", "loop", "hideOnEnd", "events", "transitions", "comment"},
              at, errors);
    std::shared_ptr<AnimationClip> own;
    // When a state has both keys, the tween is used and the clip is not looked up.
    if (auto tw = sj.find("tween"); tw != sj.end()) {
      own = TweenToClip(*tw, name + ":" + s.name, errors);
    } else if (auto cl = sj.find("clip"); cl != sj.end()) {
      std::shared_ptr<AnimationClip> shared = cl->is_string() ? Assets<AnimationClip>::Find(cl->get<std::string>()) : nullptr;
      if (!shared) errors.push_back(at + ": unknown clip " + cl->dump());
      else if (sj.contains("events")) own = std::make_shared<AnimationClip>(*shared);  // its own copy takes the events
      else s.clip = shared;
    }
    // s.clip and own now point to the same object. The state sees it as const, while the events
    // read further down are still added through own, so a clip shared with other users is never
    // changed.
    if (own) s.clip = own;
    if (s.clip) {
      // The clip supplies the defaults, so this has to come before the state's own "loop" is read.
      s.loop = s.clip->loops();
      s.pingPong = s.clip->wrapMode == WrapMode::kPingPong;
    }
    if (auto l = sj.find("loop"); l != sj.end()) {
      // "loop": false also ends ping-pong, while "loop": true keeps it for a clip that already had
      // it but does not turn it on for others.
      if (l->is_boolean()) s.loop = l->get<bool>(), s.pingPong = s.pingPong && s.loop;
      else errors.push_back(at + ": \"loop\" must be true or false");
    }
    if (auto sp = sj.find("speed"); sp != sj.end()) {
      if (sp->is_number()) s.speed = sp->get<float>();
      else errors.push_back(at + ": \"speed\" must be a number");
    }
    if (auto sp = sj.find("speedParameter"); sp != sj.end()) {
      s.speedParameter = sp->is_string() ? c->FindParameter(sp->get<std::string>()) : -1;
      if (s.speedParameter < 0 || c->parameters[s.speedParameter].type != AnimatorParameter::Type::kFloat)
        errors.push_back(at + ": \"speedParameter\" must name a float parameter");
    }
    if (auto h = sj.find("hideOnEnd"); h != sj.end() && h->is_boolean()) s.hideOnEnd = h->get<bool>();
    if (auto ev = sj.find("events"); ev != sj.end()) {
      if (own) ReadStateEvents(*ev, *own, at, errors);
      else if (!s.clip) errors.push_back(at + ": events need a clip or a tween");
    }
  }
  for (std::size_t i = 0; i < states->size(); ++i) {
    const Json& sj = (*states)[i];
    if (!sj.is_object()) continue;
    if (auto tr = sj.find("transitions"); tr != sj.end())
      ReadTransitions(*tr, *c, c->states[i].transitions, where + " state " + c->states[i].name, errors);
  }
  if (auto any = json.find("anyState"); any != json.end()) ReadTransitions(*any, *c, c->anyState, where + " anyState", errors);
  if (auto e = json.find("entry"); e != json.end()) {
    // An unknown entry name is reported and entry keeps its default of 0, the first state in the
    // list.
    const int i = e->is_string() ? c->FindState(e->get<std::string>()) : -1;
    if (i < 0) errors.push_back(where + ": \"entry\" must name a state");
    else c->entry = i;
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& name) {
  return anim_data::LoadNamed<AnimatorController>("animators", name);
}

}  // namespace vt
