// The pause dialog and the resume countdown: frozen while paused, Escape or the button starts
// 3, 2, 1, 0 in real time and the game goes on exactly on 0; home banks the run and keeps the
// boxes won in it.

#include "core/modules.h"
#include "core/register_game.h"
#include "core/save_load_data.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/store/preferences.h"
#include "engine/time/time.h"
#include "engine/widgets/text.h"
#include "ui/message_pause_game.h"
#include "ui/message_time_count.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vt {
namespace {

// Runs the pause box, the resume countdown and the home button on an engine ticked a sixtieth of a
// second at a time. The fixture opens a preferences store in a temporary folder and wires the
// pause box to a countdown holder and a number object, both hidden at first. StepProbe's counter
// tells whether the game is frozen, since it grows only when physics steps run, while the
// countdown has to advance with the time scale at 0.
constexpr double kFrame = 1.0 / 60.0;

// Counts the physics steps that run.
class StepProbe : public Component {
  VT_COMPONENT(StepProbe)
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

class PauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder, and the
    // removal below clears what an earlier run with the same id may have left.
    dir = std::filesystem::temp_directory_path() / ("vt-pause-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ResetModulesToDefaults();
    RegisterGameComponents();
    Time::Reset();
    Input::Reset();
    store = std::make_unique<Preferences>();
    ASSERT_TRUE(store->Open(dir));
    SaveLoadData::store = store.get();
    Modules.statusGame = StatusGame::play;
    probe = engine.CreateObject("Probe")->AddComponent<StepProbe>();

    SceneObject* count = engine.CreateObject("CountTimeResume");
    count->AddComponent<MessageTimeCount>();
    count->SetActive(false);
    number = engine.CreateObject("Number");
    number->AddComponent<Text>();
    number->AddComponent<UpdateCountTime>();
    number->SetActive(false);
    box = engine.CreateObject("PauseBox");
    pause = box->AddComponent<MessagePauseGame>();
    pause->countTimeResume = count;
    pause->effectCount = number;
  }
  void TearDown() override {
    // The global is a plain pointer to the store this fixture owns, so it is cleared before the
    // members are destroyed.
    SaveLoadData::store = nullptr;
    std::filesystem::remove_all(dir);
    Time::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      engine.Tick(kFrame);
    }
  }
  // Takes the first child of the countdown holder that has a Text, or an empty string if there is
  // none.
  std::string Shown() const {
    for (const SceneObject* c : pause->countTimeResume->transform().children())
      if (auto* t = c->GetComponent<Text>()) return t->text;
    return "";
  }

  std::filesystem::path dir;
  std::unique_ptr<Preferences> store;
  Engine engine;
  StepProbe* probe = nullptr;
  SceneObject* number = nullptr;
  SceneObject* box = nullptr;
  MessagePauseGame* pause = nullptr;
};

TEST_F(PauseTest, EscapeStartsThreeTwoOneZeroAndTheGameGoesOnExactlyOnZero) {
  pause->ShowMessageBox();
  EXPECT_EQ(Time::timeScale, 0);
  // Read after the pause has begun, so any later step counts as a failure.
  const int before = probe->steps;
  Frames(120);
  EXPECT_EQ(probe->steps, before) << "no physics step while paused";

  Input::FeedKey(Key::kEscape, true);
  Input::FeedKey(Key::kEscape, false);
  Frames(2);
  EXPECT_FALSE(box->activeSelf());
  ASSERT_TRUE(pause->countTimeResume->activeSelf());
  std::vector<std::string> seen{Shown()};
  // The cap of ten readings ends the loop if the countdown never hides itself.
  while (pause->countTimeResume->activeSelf() && seen.size() < 10) {
    Frames(60);
    // This also covers the batch in which the countdown ends, so resuming well before the full
    // second is up would let a step through and fail here.
    EXPECT_EQ(probe->steps, before) << "still frozen while it counts";
    // The holder is already hidden on 0, so 0 is not recorded and the list ends at "1".
    if (pause->countTimeResume->activeSelf()) seen.push_back(Shown());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_FALSE(pause->countTimeResume->activeSelf()) << "hidden on 0";
  EXPECT_EQ(Time::timeScale, 1);
  // Three frames are 0.05 s, enough for at least one physics step.
  Frames(3);
  EXPECT_GT(probe->steps, before) << "running again";
}

TEST_F(PauseTest, HomeBanksTheRunAndKeepsTheBoxesWonInIt) {
  Modules.coinPlayer = 120;
  Modules.scorePlayer = 5000;
  // The run's 5000 beats the stored 4000 and replaces it, while coins are added to the total: the
  // score must not become 9000.
  Modules.totalScore = 4000;
  const int coins = Modules.totalCoin;
  SceneObject* openBox = engine.CreateObject("OpenBox");
  openBox->SetActive(false);
  Modules.containOpenBox = openBox;
  // With two boxes waiting, home opens the box screen first and leaves "MenuGame" as the page to
  // go to after it; the count stays at 2.
  Modules.totalMysteryBox = 2;
  pause->ShowMessageBox();
  pause->ButtonHomeClick();
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(Modules.totalCoin, coins + 120);
  EXPECT_EQ(Modules.totalScore, 5000);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_TRUE(openBox->activeSelf()) << "the boxes are opened, not thrown away";
  EXPECT_EQ(Modules.totalMysteryBox, 2);
  EXPECT_EQ(Modules.nextPageOpenBox, "MenuGame");
}

}  // namespace
}  // namespace vt
