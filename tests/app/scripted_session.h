#pragma once
// A headless game in the game's own scene, driven by an input script written by the test:
// a fresh data folder for each test, the session, frames at 60 a second, and the script's
// lines for a key or a tap. Header-only; link vt_app.

#include "app/command_line.h"
#include "app/game_session.h"
#include "engine/base/math.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace vt::test {

/// Script lines that press and release `key` (one frame later).
inline std::string KeyTap(int frame, const char* key) {
  return std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 1) + " key up " + key + "\n";
}
/// Script lines that press and release the pointer at the screen point "x y".
inline std::string PointerTap(int frame, const std::string& at) {
  return std::to_string(frame) + " pointer down " + at + "\n" + std::to_string(frame + 1) + " pointer up " + at + "\n";
}

class ScriptedSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vt-session-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    session.reset();
    std::filesystem::remove_all(dir);
  }
  /// Starts the game on a 540 x 960 screen with the script `input` and no web service.
  void StartSession(const std::string& input, const std::string& deviceId) {
    const std::filesystem::path script = dir / "input.txt";
    std::ofstream(script) << "1 screen 540 960\n" << input;
    GameSessionOptions o;
    o.mode = DisplayMode::kHeadless;
    o.server = kServiceOff;
    o.dataDir = (dir / "data").string();
    o.deviceId = deviceId;
    o.replayPath = script.string();
    session = std::make_unique<GameSession>(o);
    ASSERT_TRUE(session->ok()) << session->error();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i, ++frame) session->Tick(1.0 / 60);
  }
  void FramesTo(int target) { Frames(target - frame); }

  std::filesystem::path dir;
  std::unique_ptr<GameSession> session;
  int frame = 0;
};

}  // namespace vt::test
