// A session played with the game controller alone, through an input script as --input replays
// it: the controller starts a run, changes lane both ways, jumps, rolls, pauses and resumes.

#include "app/command_line.h"
#include "app/game_session.h"
#include "core/modules.h"
#include "engine/time/time.h"
#include "runner/hero_controller.h"
#include "world/create_pool_terrains.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace vt {
namespace {

namespace fs = std::filesystem;

// The frame of the first press: the track pieces are pooled by then.
constexpr int kStart = 430;
// The run is under way (past any tap-to-play and intro) by this frame.
constexpr int kRunning = 700;

std::string Press(int frame, const char* button) {
  return std::to_string(frame) + " pad down " + button + "\n" + std::to_string(frame + 1) + " pad up " + button + "\n";
}

class GamepadSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vt-gamepad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    session.reset();
    Time::timeScale = 1;
    fs::remove_all(dir);
  }
  void Start(const std::string& input) {
    const fs::path script = dir / "input.txt";
    std::ofstream(script) << "1 screen 540 960\n" << input;
    GameSessionOptions o;
    o.mode = DisplayMode::kHeadless;
    o.server = kServiceOff;
    o.dataDir = (dir / "data").string();
    o.deviceId = "gamepad01";
    o.replayPath = script.string();
    session = std::make_unique<GameSession>(o);
    ASSERT_TRUE(session->ok()) << session->error();
  }
  void FramesTo(int target) {
    for (; frame < target; ++frame) session->Tick(1.0 / 60);
  }
  HeroController* Hero() const {
    SceneObject* h = Modules.mainCharacter.get();
    return h ? h->GetComponent<HeroController>() : nullptr;
  }

  fs::path dir;
  std::unique_ptr<GameSession> session;
  int frame = 0;
};

TEST_F(GamepadSessionTest, TheControllerAlonePlaysARun) {
  // The first run's guide asks for left, right, a jump and a roll, in that order.
  Start(Press(kStart, "A") + Press(kRunning, "DpadLeft") + Press(kRunning + 60, "DpadRight") +
        Press(kRunning + 120, "A") + Press(kRunning + 200, "B") + Press(kRunning + 260, "Start") +
        Press(kRunning + 280, "DpadLeft") + Press(kRunning + 300, "Start"));
  FramesTo(kRunning - 1);
  ASSERT_EQ(Modules.statusGame, StatusGame::play);
  HeroController* hero = Hero();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->numberLaneNew, 0);

  struct Check {
    int frame;
    const char* what;
    std::function<bool()> holds;
  } checks[] = {
      {kRunning + 2, "one lane left", [&] { return hero->numberLaneNew == -1; }},
      {kRunning + 62, "back to the middle", [&] { return hero->numberLaneNew == 0; }},
      {kRunning + 122, "jumping", [&] { return hero->mesStartJump; }},
      {kRunning + 202, "rolling", [&] { return hero->isDown; }},
      {kRunning + 262, "paused", [&] { return Time::timeScale == 0; }},
      {kRunning + 282, "no move while paused", [&] { return hero->numberLaneNew == 0 && Time::timeScale == 0; }},
      {kRunning + 302, "resumed", [&] { return Time::timeScale == 1; }},
      {kRunning + 360, "still running", [&] { return Modules.statusGame == StatusGame::play; }},
  };
  for (const Check& c : checks) {
    FramesTo(c.frame);
    EXPECT_TRUE(c.holds()) << c.what << " at frame " << c.frame << " (" << Modules.endedRun << " on "
                           << Modules.endedBy << ")";
  }
}

}  // namespace
}  // namespace vt
