/*
 * Builds the table of keys and pad buttons for the run actions and answers whether an action was
 * pressed this frame. Loading reads the file's text, parsing starts from the defaults and overlays
 * the "keys" and "pad" groups through one shared template, and problems are gathered as text for
 * the loader to log. A bad entry therefore costs only its own action in its own group.
 */
#include "ui/control_bindings.h"

#include "engine/base/log.h"
#include "engine/input/input_script.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace vt {

namespace {
// The position of a name here is its index into ControlBindings::actions, so the order must follow
// RunAction. The assertion below catches a missing or extra name but not two swapped ones.
constexpr const char* kActionNames[] = {"jump", "roll", "left", "right", "hoverboard", "pause"};
static_assert(std::size(kActionNames) == static_cast<std::size_t>(RunAction::count));

// One group of the file ("keys" or "pad"): each action's list of names into `slots`.
template <typename Name, std::size_t N>
void ReadGroup(const nlohmann::json& file, const char* group, ControlBindings& out,
               std::array<Name, N> ControlBindings::Binding::*slots, bool (*parse)(std::string_view, Name&),
               const char* kind, std::vector<std::string>& problems) {
  // The caller has already made sure that the file is an object. An absent group is no problem and
  // simply leaves the defaults.
  const auto g = file.find(group);
  if (g == file.end()) return;
  if (!g->is_object()) {
    problems.push_back(std::string("\"") + group + "\" must be an object of actions; the defaults are kept");
    return;
  }
  for (const auto& [action, names] : g->items()) {
    const std::string where = std::string(group) + "." + action;
    // One past the last action stands for "not found" until the loop finds a match.
    std::size_t index = std::size(kActionNames);
    for (std::size_t i = 0; i < std::size(kActionNames); ++i)
      if (action == kActionNames[i]) index = i;
    if (index == std::size(kActionNames)) {
      problems.push_back(where + ": no such action (jump, roll, left, right, hoverboard, pause); ignored");
      continue;
    }
    // A lone string is wrapped, so "jump": "K" reads the same as "jump": ["K"].
    const nlohmann::json list = names.is_string() ? nlohmann::json::array({names}) : names;
    // Names are parsed into a separate array, so one bad name in a list leaves the action's
    // defaults whole instead of half replaced.
    std::array<Name, N> parsed{};
    std::string bad;
    if (!list.is_array()) bad = "must be a name or a list of names";
    else if (list.size() > N) bad = "has more than " + std::to_string(N) + " names";
    // Runs only while nothing is wrong, which keeps i below N and stops at the first bad name. A
    // non-string such as 5 is reported by its JSON text and never reaches the parser.
    for (std::size_t i = 0; bad.empty() && i < list.size(); ++i) {
      const std::string name = list[i].is_string() ? list[i].get<std::string>() : list[i].dump();
      if (!list[i].is_string() || !parse(name, parsed[i])) bad = "\"" + name + "\" is not " + kind;
    }
    if (!bad.empty()) {
      problems.push_back(where + " " + bad + "; the default is kept");
      continue;
    }
    // Replaces the whole array rather than adding to it: "jump": ["K"] drops both Up and W, while
    // the pad buttons of jump stay as they were.
    out.actions[index].*slots = parsed;
  }
}
}  // namespace

const char* RunActionName(RunAction action) {
  const auto i = static_cast<std::size_t>(action);
  return i < std::size(kActionNames) ? kActionNames[i] : "";
}

ControlBindings ControlBindings::Defaults() {
  ControlBindings b;
  using K = Key;
  using P = PadButton;
  b[RunAction::jump] = {{K::kUp, K::kW}, {P::kA, P::kDpadUp, P::kStickUp}};
  b[RunAction::roll] = {{K::kDown, K::kS}, {P::kB, P::kDpadDown, P::kStickDown}};
  b[RunAction::left] = {{K::kLeft, K::kA}, {P::kDpadLeft, P::kStickLeft}};
  b[RunAction::right] = {{K::kRight, K::kD}, {P::kDpadRight, P::kStickRight}};
  b[RunAction::hoverboard] = {{K::kSpace}, {P::kX, P::kY}};
  b[RunAction::pause] = {{K::kEscape}, {P::kStart}};
  return b;
}

bool ControlBindings::Pressed(RunAction action, bool withPad) const {
  const Binding& b = (*this)[action];
  // Unused places in the array hold kNone and are skipped, so an action may have fewer than
  // kMaxPerAction keys.
  for (Key k : b.keys)
    if (k != Key::kNone && Input::GetKeyDown(k)) return true;
  if (!withPad) return false;
  for (PadButton p : b.buttons)
    if (p != PadButton::kNone && Input::GetPadButtonDown(p)) return true;
  return false;
}

ControlBindings ParseControlBindings(std::string_view text, std::vector<std::string>& problems) {
  ControlBindings out = ControlBindings::Defaults();
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
  // handles together with valid JSON that is not an object.
  const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) {
    problems.push_back("not a JSON object such as {\"keys\": {...}, \"pad\": {...}}; the default controls are used");
    return out;
  }
  for (const auto& [group, value] : file.items())
    if (group != "keys" && group != "pad") problems.push_back("\"" + group + "\" is not \"keys\" or \"pad\"; ignored");
  ReadGroup(file, "keys", out, &ControlBindings::Binding::keys, &ParseKeyName, "a key name", problems);
  ReadGroup(file, "pad", out, &ControlBindings::Binding::buttons, &ParsePadButtonName, "a pad button name", problems);
  return out;
}

ControlBindings LoadControlBindings(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload does not throw; a failed check counts as no file and gives the
  // defaults without a log line.
  if (!std::filesystem::exists(file, ec)) return ControlBindings::Defaults();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log("Controls: cannot read " + file.string() + ", using the default controls");
    return ControlBindings::Defaults();
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> problems;
  ControlBindings bindings = ParseControlBindings(text.str(), problems);
  for (const std::string& p : problems) Log("Controls: " + file.filename().string() + ", " + p);
  return bindings;
}

}  // namespace vt
