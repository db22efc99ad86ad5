/*
 * Converts input events between script text, InputEvent values and calls on Input. Parsing splits
 * the text into lines and words, looks names up in tables indexed by enum value, and keeps the
 * events whose frames do not go backwards. Formatting uses the same tables in the other direction,
 * so a formatted event with a valid name is spelled as the parser expects. Feeding is a separate
 * step that ignores the frame number, leaving its caller to choose the moment.
 */
#include "engine/input/input_script.h"

#include "engine/base/strings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace vt {

namespace {
// Indexed by Key, so the order must match the enum exactly. The assertion below compares only the
// lengths: two swapped names would still compile and would bind scripts to the wrong keys. The
// null entry keeps kNone without a name.
constexpr const char* kKeyNames[] = {
    nullptr, "Left", "Right", "Up", "Down", "W", "A", "S", "D", "Space", "Escape", "Return", "F11",
    "B", "C", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "T", "U", "V", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Tab", "Shift", "Control"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::kCount));
// The stick pushes have names here although scripts may not feed them; ParseInputScript turns them
// away itself.
constexpr const char* kPadButtonNames[] = {
    nullptr, "A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft",
    "DpadRight", "StickUp", "StickDown", "StickLeft", "StickRight"};
static_assert(std::size(kPadButtonNames) == static_cast<std::size_t>(PadButton::kCount));
constexpr const char* kPadAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY"};
static_assert(std::size(kPadAxisNames) == static_cast<std::size_t>(PadAxis::kCount));

template <typename E, std::size_t N>
const char* NameIn(const char* const (&names)[N], E value) {
  const auto i = static_cast<std::size_t>(value);
  // The bounds check gives null for kCount, which is one past the last name.
  return i < N ? names[i] : nullptr;
}
// The match is exact and case-sensitive, so "left" does not find "Left". On failure `out` keeps
// its old value.
template <typename E, std::size_t N>
bool ParseIn(const char* const (&names)[N], std::string_view name, E& out) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] && name == names[i]) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}

// The words are views into `line`, so they last only as long as the text behind it. A carriage
// return counts as a blank, which lets files with Windows line ends parse the same way.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // Blanks at the end of the line leave i equal to j; without this test they would add an empty
    // word and upset the word counts the parser relies on.
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

bool ParseCoordinate(std::string_view text, float& out) {
  double v = 0;
  if (!ParseFloat(text, v)) return false;
  out = static_cast<float>(v);
  return true;
}
}  // namespace

const char* KeyName(Key key) { return NameIn(kKeyNames, key); }
bool ParseKeyName(std::string_view name, Key& key) { return ParseIn(kKeyNames, name, key); }
const char* PadButtonName(PadButton button) { return NameIn(kPadButtonNames, button); }
bool ParsePadButtonName(std::string_view name, PadButton& button) { return ParseIn(kPadButtonNames, name, button); }
const char* PadAxisName(PadAxis axis) { return NameIn(kPadAxisNames, axis); }
bool ParsePadAxisName(std::string_view name, PadAxis& axis) { return ParseIn(kPadAxisNames, name, axis); }

std::vector<InputEvent> ParseInputScript(std::string_view text, std::vector<std::string>& errors) {
  std::vector<InputEvent> events;
  long long lastFrame = 0;
  int lineNumber = 0;
  std::size_t start = 0;
  // With `<=` a last line without a line feed is still read. Text ending in a line feed gives one
  // more, empty line, which is skipped; start then passes the size and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // The comment is cut before the split, so "5 key up W # jump" has four words, and error
    // messages quote the line without it.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) {
      errors.push_back("line " + std::to_string(lineNumber) + ": " + why + " (\"" + Trim(line) + "\")");
    };
    InputEvent e;
    if (!ParseInt(w[0], e.frame) || e.frame < 1) {
      bad("a frame number (1 or more) must come first");
      continue;
    }
    // Equal frames are fine, as one frame may hold several events. Going backwards is refused
    // because InputPlayer::FeedUpTo stops at the first event later than its frame and would
    // deliver an earlier one behind it late.
    if (e.frame < lastFrame) {
      bad("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame));
      continue;
    }
    bool ok = false;
    if (w.size() == 4 && w[1] == "key" && (w[2] == "down" || w[2] == "up")) {
      e.kind = w[2] == "down" ? InputEvent::Kind::kKeyDown : InputEvent::Kind::kKeyUp;
      ok = ParseKeyName(w[3], e.key);
      if (!ok) {
        bad("unknown key \"" + std::string(w[3]) + "\"");
        continue;
      }
    } else if (w.size() == 5 && w[1] == "pointer" && (w[2] == "down" || w[2] == "move" || w[2] == "up")) {
      e.kind = w[2] == "down" ? InputEvent::Kind::kPointerDown
               : w[2] == "move" ? InputEvent::Kind::kPointerMove
                                : InputEvent::Kind::kPointerUp;
      ok = ParseCoordinate(w[3], e.position.x) && ParseCoordinate(w[4], e.position.y);
    } else if (w.size() == 4 && w[1] == "pad" && (w[2] == "down" || w[2] == "up")) {
      e.kind = w[2] == "down" ? InputEvent::Kind::kPadDown : InputEvent::Kind::kPadUp;
      // StickUp is a known name but lies at kFirstStickButton, so it is reported as unknown, just
      // like a misspelt one.
      if (!ParsePadButtonName(w[3], e.button) || e.button >= kFirstStickButton) {
        bad("unknown pad button \"" + std::string(w[3]) + "\"");
        continue;
      }
      ok = true;
    } else if (w.size() == 5 && w[1] == "pad" && w[2] == "axis") {
      e.kind = InputEvent::Kind::kPadAxis;
      // A value such as 1.5 makes the line bad here, whereas Input::FeedPadAxis would clamp it to
      // 1.
      ok = ParsePadAxisName(w[3], e.axis) && ParseCoordinate(w[4], e.value) && e.value >= -1 && e.value <= 1;
    } else if (w.size() == 4 && w[1] == "screen") {
      e.kind = InputEvent::Kind::kScreen;
      ok = ParseCoordinate(w[2], e.position.x) && ParseCoordinate(w[3], e.position.y) && e.position.x > 0 &&
           e.position.y > 0;
    }
    if (!ok) {
      bad("expected \"key down|up NAME\", \"pointer down|move|up X Y\", \"pad down|up BUTTON\", "
          "\"pad axis AXIS VALUE\" (-1 to 1) or \"screen W H\"");
      continue;
    }
    // Moves on only for accepted lines: after a bad "500 key down Foo", a line for frame 120 is
    // still taken.
    lastFrame = e.frame;
    events.push_back(e);
  }
  return events;
}

// `capacity` counts the terminating zero and must be at least 1.
int FormatInputEvent(const InputEvent& e, char* out, int capacity) {
  int n = 0;
  switch (e.kind) {
    case InputEvent::Kind::kKeyDown:
    case InputEvent::Kind::kKeyUp:
      // A key without a name is written as "?", which ParseInputScript later rejects as unknown.
      n = std::snprintf(out, static_cast<std::size_t>(capacity), "%lld key %s %s", e.frame,
                        e.kind == InputEvent::Kind::kKeyDown ? "down" : "up", KeyName(e.key) ? KeyName(e.key) : "?");
      break;
    case InputEvent::Kind::kPointerDown:
    case InputEvent::Kind::kPointerMove:
    case InputEvent::Kind::kPointerUp: {
      const char* verb = e.kind == InputEvent::Kind::kPointerDown ? "down"
                         : e.kind == InputEvent::Kind::kPointerMove ? "move"
                                                                    : "up";
      // Nine significant digits read back as the same float.
      n = std::snprintf(out, static_cast<std::size_t>(capacity), "%lld pointer %s %.9g %.9g", e.frame, verb,
                        static_cast<double>(e.position.x), static_cast<double>(e.position.y));
      break;
    }
    case InputEvent::Kind::kScreen:
      n = std::snprintf(out, static_cast<std::size_t>(capacity), "%lld screen %.9g %.9g", e.frame,
                        static_cast<double>(e.position.x), static_cast<double>(e.position.y));
      break;
    case InputEvent::Kind::kPadDown:
    case InputEvent::Kind::kPadUp:
      n = std::snprintf(out, static_cast<std::size_t>(capacity), "%lld pad %s %s", e.frame,
                        e.kind == InputEvent::Kind::kPadDown ? "down" : "up",
                        PadButtonName(e.button) ? PadButtonName(e.button) : "?");
      break;
    case InputEvent::Kind::kPadAxis:
      n = std::snprintf(out, static_cast<std::size_t>(capacity), "%lld pad axis %s %.9g", e.frame,
                        PadAxisName(e.axis) ? PadAxisName(e.axis) : "?", static_cast<double>(e.value));
      break;
  }
  // snprintf returns the length the whole text needed, even when it was cut. "120 key down Left"
  // needs 17 characters; with a capacity of 16 the result is 15, the number really stored.
  return n < 0 ? 0 : std::min(n, capacity - 1);
}

void FeedInputEvent(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::kKeyDown: Input::FeedKey(e.key, true); break;
    case InputEvent::Kind::kKeyUp: Input::FeedKey(e.key, false); break;
    case InputEvent::Kind::kPointerDown: Input::FeedPointerDown(e.position); break;
    case InputEvent::Kind::kPointerMove: Input::FeedPointerMove(e.position); break;
    case InputEvent::Kind::kPointerUp: Input::FeedPointerUp(e.position); break;
    // The size applies at once, whereas pointer phases and axis values wait for the next
    // BeginFrame.
    case InputEvent::Kind::kScreen: Input::SetScreenSize(e.position); break;
    case InputEvent::Kind::kPadDown: Input::FeedPadButton(e.button, true); break;
    case InputEvent::Kind::kPadUp: Input::FeedPadButton(e.button, false); break;
    case InputEvent::Kind::kPadAxis: Input::FeedPadAxis(e.axis, e.value); break;
  }
}

}  // namespace vt
