#pragma once
// Recording and replaying input by frame (--record FILE, --input FILE).
//
// The recorder watches vt::Input after each frame's BeginFrame and writes the events that
// bring about what it sees, so replaying its file gives every frame the same keys, pointer
// phase and positions, whatever back end fed the original run. The player feeds a script's
// events just before the BeginFrame of their frame.

#include "engine/input/input_script.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace vt {

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Starts writing to `path`; false with `error` set when it cannot be created.
  bool Open(const std::string& path, std::string& error);
  /// Looks at this frame's input (call right after Input::BeginFrame).
  void Observe(long long frame);
  /// Writes what is buffered; the file is complete after each call.
  void Flush();
  void Close();
  bool open() const { return file_ != nullptr; }
  /// Every event written so far is also kept here when `keep` is set (tests).
  bool keep = false;
  std::vector<InputEvent> events;

 private:
  void Emit(const InputEvent& e);

  std::FILE* file_ = nullptr;
  bool first_ = true;
  bool dirty_ = false;
  bool fingerDown_ = false;
  std::array<bool, static_cast<std::size_t>(Key::kCount)> held_{};
  std::array<bool, static_cast<std::size_t>(PadButton::kCount)> padHeld_{};
  std::array<float, static_cast<std::size_t>(PadAxis::kCount)> axes_{};
  Vec2 position_{0, 0};
  Vec2 screen_{0, 0};
};

class InputPlayer {
 public:
  /// Reads a script; false when the file cannot be read. Bad lines are logged and skipped.
  bool Load(const std::string& path, std::string& error);
  void SetEvents(std::vector<InputEvent> events);
  /// Feeds the events of every frame up to `frame` not fed yet.
  void FeedUpTo(long long frame);
  bool finished() const { return next_ >= events_.size(); }
  /// The last frame that has an event (0 for none).
  long long lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace vt
