#pragma once
// Turns the input fed since the last frame into this frame's vt::Input state, first in the
// frame (add it after the display, whose PollInput pumps the window's events). It can replay
// a recorded script and record what it sees.

#include "engine/input/input_replay.h"
#include "engine/scene/engine.h"

#include <string>

namespace vt {

struct InputSystemDef {
  /// A script to replay (--input); empty for none.
  std::string replayPath;
  /// Where to record (--record); empty for none.
  std::string recordPath;
};

class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(const InputSystemDef& def = {});
  /// False when a file named in the definition could not be opened (see error()).
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void PollInput() override;

  InputPlayer& player() { return player_; }
  InputRecorder& recorder() { return recorder_; }
  bool replaying() const { return replaying_; }

 private:
  InputPlayer player_;
  InputRecorder recorder_;
  bool replaying_ = false;
  std::string error_;
};

}  // namespace vt
