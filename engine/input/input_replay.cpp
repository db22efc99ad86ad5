#include "engine/input/input_replay.h"

#include "engine/base/log.h"

#include <fstream>
#include <sstream>

namespace vt {

InputRecorder::~InputRecorder() { Close(); }

bool InputRecorder::Open(const std::string& path, std::string& error) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write the input record \"" + path + "\"";
    return false;
  }
  std::fputs("# input record: frame, then the event\n", file_);
  first_ = true;
  return true;
}

void InputRecorder::Flush() {
  if (file_) std::fflush(file_);
}

void InputRecorder::Close() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
}

void InputRecorder::Emit(const InputEvent& e) {
  dirty_ = true;
  if (keep) events.push_back(e);
  if (!file_) return;
  char line[96];
  FormatInputEvent(e, line, sizeof line);
  std::fputs(line, file_);
  std::fputc('\n', file_);
}

void InputRecorder::Observe(long long frame) {
  using Kind = InputEvent::Kind;
  const Vec2 screen = Input::screenSize();
  if (first_ || screen != screen_) Emit({frame, Kind::kScreen, Key::kNone, screen});
  screen_ = screen;

  for (std::size_t i = 1; i < held_.size(); ++i) {
    const Key key = static_cast<Key>(i);
    const bool down = Input::GetKeyDown(key);
    const bool held = Input::GetKey(key);
    // held_ is what the replay has been fed so far. A key that went down while already held
    // was let go and pressed again in between; one let go in the frame it went down is fed
    // its release as well.
    if (down && held_[i]) Emit({frame, Kind::kKeyUp, key, {}});
    if (down) {
      Emit({frame, Kind::kKeyDown, key, {}});
      held_[i] = true;
    }
    if (held_[i] && !held) Emit({frame, Kind::kKeyUp, key, {}});
    held_[i] = held;
  }

  // Pad buttons as keys; the stick's pushes follow from its axes.
  for (std::size_t i = 1; i < static_cast<std::size_t>(kFirstStickButton); ++i) {
    const PadButton button = static_cast<PadButton>(i);
    const bool down = Input::GetPadButtonDown(button);
    const bool held = Input::GetPadButton(button);
    if (down && padHeld_[i]) Emit({.frame = frame, .kind = Kind::kPadUp, .button = button});
    if (down) {
      Emit({.frame = frame, .kind = Kind::kPadDown, .button = button});
      padHeld_[i] = true;
    }
    if (padHeld_[i] && !held) Emit({.frame = frame, .kind = Kind::kPadUp, .button = button});
    padHeld_[i] = held;
  }
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    const PadAxis axis = static_cast<PadAxis>(i);
    const float value = Input::RawPadAxis(axis);
    if (value != axes_[i]) Emit({.frame = frame, .kind = Kind::kPadAxis, .axis = axis, .value = value});
    axes_[i] = value;
  }

  const PointerState& p = Input::pointer();
  switch (p.phase) {
    case PointerPhase::kDown:
      // A new press while the last one never showed its release.
      if (fingerDown_) Emit({frame, Kind::kPointerUp, Key::kNone, position_});
      Emit({frame, Kind::kPointerDown, Key::kNone, p.downPosition});
      if (p.position != p.downPosition) Emit({frame, Kind::kPointerMove, Key::kNone, p.position});
      fingerDown_ = true;
      break;
    case PointerPhase::kHeld:
      if (p.position != position_) Emit({frame, Kind::kPointerMove, Key::kNone, p.position});
      break;
    case PointerPhase::kUp:
      Emit({frame, Kind::kPointerUp, Key::kNone, p.position});
      fingerDown_ = false;
      break;
    case PointerPhase::kNone:
      if (first_ ? p.position != Vec2(0, 0) : p.position != position_)
        Emit({frame, Kind::kPointerMove, Key::kNone, p.position});
      break;
  }
  position_ = p.position;
  first_ = false;
  // A frame with input reaches the file at once, so a crash loses nothing that mattered.
  if (dirty_) Flush();
  dirty_ = false;
}

bool InputPlayer::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the input script \"" + path + "\"";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  std::vector<InputEvent> events = ParseInputScript(text.str(), errors);
  for (const std::string& e : errors) Log("input script " + path + ", " + e + "; skipped");
  SetEvents(std::move(events));
  return true;
}

void InputPlayer::SetEvents(std::vector<InputEvent> events) {
  events_ = std::move(events);
  next_ = 0;
}

void InputPlayer::FeedUpTo(long long frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) FeedInputEvent(events_[next_++]);
}

}  // namespace vt
