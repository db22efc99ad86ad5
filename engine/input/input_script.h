#pragma once
// Recorded input as text, one event per line, keyed by the frame that saw it (frames count
// from 1, the engine's first frame):
//   120 key down Left          keys: Left Right Up Down W A S D Space Escape Return F11
//   121 key up Left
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
  enum class Kind : std::uint8_t { kKeyDown, kKeyUp, kPointerDown, kPointerMove, kPointerUp, kScreen };
  long long frame = 0;
  Kind kind = Kind::kKeyDown;
  Key key = Key::kNone;
  Vec2 position{0, 0};  // pointer position, or the screen size
  bool operator==(const InputEvent&) const = default;
};

/// The name a script uses for a key ("Left", "Space"); null for kNone and kCount.
const char* KeyName(Key key);
bool ParseKeyName(std::string_view name, Key& key);

/// Reads a script. Bad lines are skipped, each with an error naming its line; the good ones
/// are kept in order.
std::vector<InputEvent> ParseInputScript(std::string_view text, std::vector<std::string>& errors);
/// One line of a script, without its line feed, into `out` (no allocation); returns its length.
int FormatInputEvent(const InputEvent& event, char* out, int capacity);

/// Hands one event to vt::Input, as a back end would.
void FeedInputEvent(const InputEvent& event);

}  // namespace vt
