#pragma once
// Recorded input as text, one event per line, keyed by the frame that saw it (frames count
// from 1, the engine's first frame):
//   120 key down Left          keys: Left Right Up Down Space Escape Return F11 Tab Shift
//   121 key up Left                  Control, the letters A to Z and the digits 0 to 9
//   125 pad down A             pad buttons: A B X Y Back Start LeftShoulder RightShoulder
//   126 pad up A                     DpadUp DpadDown DpadLeft DpadRight
//   127 pad axis LeftX -0.8    sticks: LeftX LeftY RightX RightY, -1 to 1, y down
//   130 pointer down 240 600   the first finger (or the mouse), screen pixels, y down
//   131 pointer move 250 580
//   140 pointer up 250 580
//   1 screen 540 960           the screen size from that frame on
// "#" starts a comment; blank lines are ignored. Lines must come in frame order.

#include "engine/base/math.h"
#include "engine/input/input.h"

#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct InputEvent {
  enum class Kind : std::uint8_t {
    kKeyDown,
    kKeyUp,
    kPointerDown,
    kPointerMove,
    kPointerUp,
    kScreen,
    kPadDown,
    kPadUp,
    kPadAxis
  };
  long long frame = 0;
  Kind kind = Kind::kKeyDown;
  Key key = Key::kNone;
  Vec2 position{0, 0};  // pointer position, or the screen size
  PadButton button = PadButton::kNone;
  PadAxis axis = PadAxis::kLeftX;
  float value = 0;  // the axis value
  bool operator==(const InputEvent&) const = default;
};

/// The name a script (or a bindings file) uses for a key ("Left", "Space", "K"); null for kNone
/// and kCount.
const char* KeyName(Key key);
bool ParseKeyName(std::string_view name, Key& key);
/// The same for pad buttons ("A", "DpadUp"; the left stick's pushes are "StickUp" and so on,
/// which bindings may name but scripts never feed) and stick axes ("LeftX").
const char* PadButtonName(PadButton button);
bool ParsePadButtonName(std::string_view name, PadButton& button);
const char* PadAxisName(PadAxis axis);
bool ParsePadAxisName(std::string_view name, PadAxis& axis);

/// Reads a script. Bad lines are skipped, each with an error naming its line; the good ones
/// are kept in order.
std::vector<InputEvent> ParseInputScript(std::string_view text, std::vector<std::string>& errors);
/// One line of a script, without its line feed, into `out` (no allocation); returns its length.
int FormatInputEvent(const InputEvent& event, char* out, int capacity);

/// Hands one event to vt::Input, as a back end would.
void FeedInputEvent(const InputEvent& event);

}  // namespace vt
