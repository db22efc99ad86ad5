/*
 * Runs each frame's input in a fixed order: script events go in before BeginFrame, and the
 * recorder looks afterwards, so it also captures replayed input.
 */
#include "engine/input/input_system.h"

#include "engine/base/log.h"
#include "engine/time/time.h"

namespace vt {

InputSystem::InputSystem(const InputSystemDef& def) {
  if (!def.replayPath.empty()) {
    replaying_ = player_.Load(def.replayPath, error_);
    if (!replaying_) Log(error_);
  }
  if (!def.recordPath.empty()) {
    std::string error;
    if (!recorder_.Open(def.recordPath, error)) {
      Log(error);
      // A replay error already stored is kept; this one is then only logged.
      if (error_.empty()) error_ = error;
    }
  }
}

void InputSystem::PollInput() {
  const long long frame = Time::frameCount;
  if (replaying_) player_.FeedUpTo(frame);
  Input::BeginFrame();
  if (recorder_.open() || recorder_.keep) recorder_.Observe(frame);
}

}  // namespace vt
