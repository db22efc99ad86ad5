// The run's controls on a runner on its track: the pause key with and without a dialog, a
// swipe held through a pause, the pad's moves and pause, and the player's bindings file
// (good, bad, missing, never rewritten).

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/input/input.h"
#include "tests/runner/hero_fixture.h"
#include "ui/run_controls.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace vt::test {
namespace {

class StubHost : public Component, public RunControlsHost {
  VT_COMPONENT(StubHost)
 public:
  bool dialog = false;
  /// Its pause dialog is in the scene.
  bool hasPauseDialog = true;
  int pauses = 0, menuBacks = 0, hoverboards = 0;
  bool ControlsDialogShown() const override { return dialog; }
  void ControlsPause() override {
    ++pauses;
    dialog = hasPauseDialog;
  }
  void ControlsMenuBack() override { ++menuBacks; }
  void ControlsUseHoverboard() override { ++hoverboards; }
};

class RunControlsTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Track(15);
    SetDataDir(dir);
    Input::Reset();
    Input::SetScreenSize({480, 800});
  }
  void TearDown() override {
    Time::timeScale = 1;
    Input::Reset();
    HeroTest::TearDown();
  }
  RunControls* MakeControls(bool withHost) {
    SceneObject* o = engine.CreateObject("Controls");
    controls = o->AddComponent<RunControls>();
    if (withHost) controls->SetHost(host = o->AddComponent<StubHost>());
    Frame();
    return controls;
  }
  /// One frame whose input is what `feed` hands in, as a back end between frames.
  void Frame(const std::function<void()>& feed = {}) {
    if (feed) feed();
    Input::BeginFrame();
    Frames(1);
  }
  static void Tap(Key k) {
    Input::FeedKey(k, true);
    Input::FeedKey(k, false);
  }
  static void Press(PadButton b) {
    Input::FeedPadButton(b, true);
    Input::FeedPadButton(b, false);
  }

  RunControls* controls = nullptr;
  StubHost* host = nullptr;
};

TEST_F(RunControlsTest, ThePauseKeyWithADialogShownDoesNothingAndNoMoveIsRead) {
  MakeControls(true);
  struct Row {
    bool dialog;
    int pauses;
  } rows[] = {{true, 0}, {false, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.dialog ? "a dialog shown" : "no dialog");
    host->dialog = r.dialog;
    const int pausesBefore = host->pauses;
    const int lane = hero->numberLaneNew;
    // The pause key and a move in one frame: the move is not read.
    Frame([] { Tap(Key::kEscape); Tap(Key::kLeft); });
    EXPECT_EQ(host->pauses - pausesBefore, r.pauses);
    EXPECT_EQ(hero->numberLaneNew, lane);
  }
  // The next frame's move is read.
  Frame([] { Tap(Key::kLeft); });
  EXPECT_EQ(hero->numberLaneNew, -1);
}

TEST_F(RunControlsTest, ASwipeBegunBeforeAPauseNeverFiresAfterIt) {
  MakeControls(false);
  struct Row {
    bool pause;
    int lane;
  } rows[] = {{true, 0}, {false, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pause ? "paused in the middle" : "not paused");
    Settle();
    const int lane = hero->numberLaneNew;
    Frame([] { Input::FeedPointerDown({200, 400}); });
    if (r.pause) {
      // The pause key holds the game still; the finger goes on across the screen meanwhile.
      Frame([] { Tap(Key::kEscape); });
      ASSERT_EQ(Time::timeScale, 0);
      Frame([] { Input::FeedPointerMove({300, 400}); });
      Frame([] { Tap(Key::kEscape); });
      ASSERT_EQ(Time::timeScale, 1);
    }
    Frame([] { Input::FeedPointerMove({400, 400}); });
    Frame();
    EXPECT_EQ(hero->numberLaneNew - lane, r.lane);
    Frame([] { Input::FeedPointerUp({400, 400}); });
  }
}

TEST_F(RunControlsTest, ThePadMovesJumpsRollsAndPauses) {
  MakeControls(true);
  Frame([] { Press(PadButton::kDpadLeft); });
  EXPECT_EQ(hero->numberLaneNew, -1);
  // The stick pushes once however long it is held out.
  Frame([] { Input::FeedPadAxis(PadAxis::kLeftX, 1); });
  Frame();
  Frame();
  EXPECT_EQ(hero->numberLaneNew, 0);
  Frame([] { Input::FeedPadAxis(PadAxis::kLeftX, 0); });
  Settle();
  Frame([] { Press(PadButton::kA); });
  EXPECT_TRUE(hero->mesStartJump);
  Frame([] { Press(PadButton::kB); });
  EXPECT_TRUE(hero->isDown);
  Frame([] { Press(PadButton::kY); });
  EXPECT_EQ(host->hoverboards, 1);
  Frame([] { Press(PadButton::kStart); });
  EXPECT_EQ(host->pauses, 1);
}

TEST_F(RunControlsTest, APauseThatShowsNoDialogHoldsTheGameStill) {
  for (bool withHost : {false, true}) {
    SCOPED_TRACE(withHost ? "a host without its pause dialog" : "no host");
    MakeControls(withHost);
    if (host) host->hasPauseDialog = false;
    Settle();
    const int lane = hero->numberLaneNew;
    Frame([] { Press(PadButton::kStart); });
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(controls->pausedHere());
    // Held still, moves are not read.
    Frame([] { Tap(Key::kRight); });
    EXPECT_EQ(hero->numberLaneNew, lane);
    Frame([] { Tap(Key::kEscape); });
    EXPECT_EQ(Time::timeScale, 1);
    Frame([] { Tap(Key::kRight); });
    EXPECT_EQ(hero->numberLaneNew, lane + 1);
    controls->gameObject()->SetActive(false);
  }
}

TEST(ControlBindingsTest, AFileChangesWhatItNamesAndReportsWhatItCannotRead) {
  const ControlBindings defaults = ControlBindings::Defaults();
  struct Row {
    const char* what;
    const char* text;
    Key jumpKey;               // the first key of jump
    PadButton rollButton;      // the first pad button of roll
    std::size_t problems;
  } rows[] = {
      {"good", R"({"keys": {"jump": ["K", "Space"]}, "pad": {"roll": "RightShoulder"}})", Key::kK,
       PadButton::kRightShoulder, 0},
      {"unknown names", R"({"keys": {"jump": ["K", "Kay"]}, "pad": {"roll": ["Z"]}})", Key::kUp, PadButton::kB, 2},
      {"wrong shapes", R"({"keys": {"jump": 3}, "pad": [], "mouse": {}})", Key::kUp, PadButton::kB, 3},
      {"too many", R"({"keys": {"jump": ["A", "B", "C", "E", "F"]}})", Key::kUp, PadButton::kB, 1},
      {"no such action", R"({"keys": {"fly": ["F"], "jump": ["J"]}})", Key::kJ, PadButton::kB, 1},
      {"not JSON", "{\"keys\": ", Key::kUp, PadButton::kB, 1},
      {"empty", "{}", Key::kUp, PadButton::kB, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> problems;
    const ControlBindings b = ParseControlBindings(r.text, problems);
    EXPECT_EQ(b[RunAction::jump].keys[0], r.jumpKey);
    EXPECT_EQ(b[RunAction::roll].buttons[0], r.rollButton);
    EXPECT_EQ(problems.size(), r.problems);
    // Nothing the file does not name changes.
    EXPECT_EQ(b[RunAction::left], defaults[RunAction::left]);
    EXPECT_EQ(b[RunAction::pause], defaults[RunAction::pause]);
  }
}

TEST_F(RunControlsTest, TheBindingsFileIsReadAndNeverRewritten) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  // Missing: the defaults, quietly.
  MakeControls(false);
  EXPECT_EQ(controls->bindings(), ControlBindings::Defaults());
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "controls.json"));

  const std::string text = R"({"keys": {"jump": ["J"], "left": ["Nope"]}})";
  std::ofstream(dir / "controls.json") << text;
  controls->ReloadBindings();
  SetLogSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("keys.left"), std::string::npos) << lines[0];
  Frame([] { Tap(Key::kJ); });
  EXPECT_TRUE(hero->mesStartJump);
  Settle();
  Frame([] { Tap(Key::kLeft); });
  EXPECT_EQ(hero->numberLaneNew, -1);
  std::stringstream after;
  after << std::ifstream(dir / "controls.json").rdbuf();
  EXPECT_EQ(after.str(), text);
}

}  // namespace
}  // namespace vt::test
