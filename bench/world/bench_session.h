#pragma once
// The headless game the world benchmarks run, with its player data in a folder of its own
// that goes with it.

#include "app/command_line.h"
#include "app/game_session.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace vt {

class BenchSession {
 public:
  BenchSession(const std::string& name, bool autoplay)
      : dir_(std::filesystem::temp_directory_path() / ("vt-bench-" + name + "-" + std::to_string(::getpid()))) {
    GameSessionOptions o;
    o.mode = DisplayMode::kHeadless;
    o.autoplay = autoplay;
    o.dataDir = dir_.string();
    o.deviceId = "benchdevice1";
    // The frame is measured alone: the requests of a missing web service are not part of it.
    o.server = kServiceOff;
    session_ = std::make_unique<GameSession>(o);
  }
  ~BenchSession() {
    session_.reset();
    std::filesystem::remove_all(dir_);
  }
  GameSession& operator*() { return *session_; }
  GameSession* operator->() { return session_.get(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace vt
