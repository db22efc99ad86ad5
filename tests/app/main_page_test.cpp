// The main page in the game's own scene, headless and driven by recorded keys and taps only:
// the loading panel, the menu with its character and its greyed buttons, the task book from
// the menu, the tap to play and the intro, a run that ends against the track, and the menu
// again with the run's diamonds banked and the best score raised; the state dump names the
// page, the dialogs, the game's state and the time scale on the way.

#include "core/modules.h"
#include "core/state_dump.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "runner/hero_controller.h"
#include "tests/app/scripted_session.h"
#include "ui/page_main_game.h"
#include "ui/task_list_box.h"
#include "world/create_pool_terrains.h"
#include "world/terrain_controller.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace {

// The menu's task book and daily mission buttons on a 540 x 960 window (canvas 480 x 853 at
// scale 1.125).
constexpr Vec2 kTaskButton{108, 457};
constexpr Vec2 kMissionsButton{108, 295};
constexpr Vec2 kAwayFromButtons{270, 560};
// The frames of the script: the track pieces are pooled before the first.
constexpr int kOpenBook = 420, kCloseBook = 450, kTapToPlay = 520, kMoveLeft = 640;

std::string Tap(int frame, Vec2 p) {
  return test::PointerTap(frame, std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)));
}
using test::KeyTap;

class MainPageTest : public test::ScriptedSessionTest {
 protected:
  void Start(const std::string& input) {
    StartSession(input, "mainpage01");
    ASSERT_NE(Page(), nullptr);
  }
  PageMainGame* Page() { return session->engine().FindObjectOfType<PageMainGame>(); }
  SceneObject* Find(const char* path) {
    SceneObject* root = session->engine().Find("MainGame");
    return root ? root->FindByPath(path) : nullptr;
  }
  bool Shown(const char* path) {
    SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  bool Loading() {
    SceneObject* p = Modules.poolTerrains.get();
    auto* pool = p ? p->GetComponent<CreatePoolTerrains>() : nullptr;
    return pool && !pool->complete();
  }
  HeroController* Hero() {
    SceneObject* h = Modules.mainCharacter.get();
    return h ? h->GetComponent<HeroController>() : nullptr;
  }
};

TEST_F(MainPageTest, MenuRunCrashAndBackToTheMenuByInputOnly) {
  Start(Tap(kOpenBook, kTaskButton) + KeyTap(kCloseBook, "Escape") + KeyTap(kTapToPlay, "Return") +
        KeyTap(kMoveLeft, "Left"));
  // The first run's guide keeps obstacles away; this run meets the real track.
  Modules.gameGuide = "NO";
  Modules.totalScore = 0;
  Frames(2);
  SceneObject* loading = session->engine().Find("LoadingPanel")->FindByPath("Loading");
  ASSERT_TRUE(Loading());
  EXPECT_TRUE(loading->activeInHierarchy());
  EXPECT_FALSE(Shown("Interface/containUIMenu")) << "no menu before the track is pooled";
  EXPECT_EQ(Modules.mainCharacter.get(), nullptr) << "no character before there is a track to stand on";
  while (Loading() && frame < kOpenBook - 10) Frames(1);
  ASSERT_FALSE(Loading()) << "the pool took longer than the script allows";
  Frames(2);
  EXPECT_FALSE(loading->activeInHierarchy());

  // The menu: its labels in the player's language, the character facing the camera, the
  // buttons of pages still to come greyed and deaf, the task book's live.
  ASSERT_TRUE(Shown("Interface/containUIMenu"));
  EXPECT_FALSE(Shown("Interface/containUIPlay"));
  EXPECT_EQ(Find("Interface/containUIMenu/TapToPlay")->GetComponent<Text>()->text, AllLanguages::menuTapToPlay[0]);
  ASSERT_NE(Hero(), nullptr);
  EXPECT_NEAR(Modules.mainCharacter->transform().eulerAngles().y, 180, 0.01f);
  const auto button = [&](const char* name) { return Find(name)->GetComponent<Button>(); };
  for (const char* name : {"Interface/containUIMenu/ButtonHero", "Interface/containUIMenu/ButtonShop",
                           "Interface/containUIMenu/ButtonSetting", "Interface/containUIMenu/ButtonRanking"})
    EXPECT_FALSE(button(name)->interactable) << name;
  EXPECT_TRUE(button("Interface/containUIMenu/ButtonTask")->interactable);
  EXPECT_TRUE(Find("Interface/containUIMenu/ButtonTask")->GetComponent<RectTransform>()->ContainsScreenPoint(kTaskButton));
  // In the menu the track stands still.
  auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get());
  ASSERT_TRUE(terrain && !terrain->listShowTerrain.empty());
  const float trackZ = terrain->listShowTerrain[0]->transform().position().z;
  Frames(30);
  EXPECT_EQ(terrain->listShowTerrain[0]->transform().position().z, trackZ);
  nlohmann::json dump = DumpPlayerState();
  EXPECT_EQ(dump["page"], "containMainGame");
  EXPECT_EQ(dump["dialogs"], nlohmann::json::array());
  EXPECT_EQ(dump["statusGame"], "menu");
  EXPECT_EQ(dump["timeScale"], 1.0);

  // The task book opens from the menu's button and Escape closes it; neither starts a run.
  FramesTo(kOpenBook + 5);
  EXPECT_TRUE(TaskListBox::IsOpen());
  EXPECT_EQ(DumpPlayerState()["dialogs"], nlohmann::json::array({"listTaskBox"}));
  EXPECT_FALSE(Page()->CheckNoMessageShow());
  FramesTo(kTapToPlay - 1);
  EXPECT_FALSE(TaskListBox::IsOpen());
  EXPECT_EQ(Modules.statusGame, StatusGame::menu);

  // Return taps to play: the menu goes, the intro walks the character to its mark, the run's
  // interface comes with the run.
  const Vec3 mark = Modules.mainCharacter->transform().position();
  FramesTo(kTapToPlay + 3);
  EXPECT_FALSE(Shown("Interface/containUIMenu"));
  EXPECT_EQ(Modules.statusGame, StatusGame::menu);
  while (Modules.statusGame != StatusGame::start && frame < kTapToPlay + 60) Frames(1);
  ASSERT_EQ(Modules.statusGame, StatusGame::start);
  EXPECT_LT(Modules.mainCharacter->transform().position().z, mark.z - 1) << "the walk starts behind its mark";
  EXPECT_NEAR(Modules.mainCharacter->transform().eulerAngles().y, 0, 0.01f);
  // The walk reaches the mark as the intro ends.
  float lastZ = -1e9f;
  while (Modules.statusGame == StatusGame::start && frame < kTapToPlay + 200) {
    lastZ = Modules.mainCharacter->transform().position().z;
    Frames(1);
  }
  ASSERT_EQ(Modules.statusGame, StatusGame::play);
  EXPECT_NEAR(lastZ, mark.z, PageMainGame::kIntroWalkSpeed / 60 + 1e-3f);
  ASSERT_LT(frame, kMoveLeft);
  EXPECT_TRUE(Shown("Interface/containUIPlay"));
  EXPECT_FALSE(Shown("Interface/containUIPlay/panelGameGuide"));
  EXPECT_EQ(Page()->runsStarted(), 1);
  EXPECT_EQ(DumpPlayerState()["statusGame"], "play");

  // A key moves the runner a lane; left alone on the real track it then runs into something.
  FramesTo(kMoveLeft + 30);
  EXPECT_EQ(Hero()->numberLaneNew, -1);
  const int bank = Modules.totalCoin;
  while (Modules.statusGame != StatusGame::over && frame < 60 * 120) Frames(1);
  ASSERT_EQ(Modules.statusGame, StatusGame::over) << "the run never ended";
  const float score = Modules.scorePlayer;
  const int coins = Modules.coinPlayer;
  EXPECT_FALSE(Modules.endedRun.empty());
  EXPECT_GT(score, 0);
  Frames(2);
  EXPECT_FALSE(Shown("Interface/containUIPlay"));
  EXPECT_EQ(DumpPlayerState()["statusGame"], "over");

  // Back in the menu: the diamonds banked (with the first finished run's bonus), the best score
  // raised to the run's, the character made again.
  const int overAt = frame;
  while (!Shown("Interface/containUIMenu") && frame < overAt + 60 * 5) Frames(1);
  ASSERT_TRUE(Shown("Interface/containUIMenu"));
  EXPECT_EQ(Modules.statusGame, StatusGame::menu);
  EXPECT_EQ(Modules.totalCoin, bank + coins + 5000);
  EXPECT_FLOAT_EQ(Modules.totalScore, score);
  EXPECT_EQ(Modules.scorePlayer, 0) << "a fresh run set-up";
  ASSERT_NE(Hero(), nullptr);
  EXPECT_EQ(Modules.mainCharacter->transform().position().x, 0);
  dump = DumpPlayerState();
  EXPECT_EQ(dump["page"], "containMainGame");
  EXPECT_EQ(dump["statusGame"], "menu");
}

// A dialog over the menu holds the tap to play: the daily mission's opens from its button and
// Return then starts nothing.
TEST_F(MainPageTest, ADialogOverTheMenuHoldsTheTapToPlay) {
  Start(Tap(kOpenBook, kMissionsButton) + KeyTap(kOpenBook + 40, "Return"));
  FramesTo(kOpenBook - 2);
  ASSERT_TRUE(Shown("Interface/containUIMenu"));
  EXPECT_TRUE(Find("Interface/containUIMenu/ButtonMissions")->GetComponent<RectTransform>()->ContainsScreenPoint(kMissionsButton));
  FramesTo(kOpenBook + 10);
  EXPECT_EQ(DumpPlayerState()["dialogs"], nlohmann::json::array({"missionsBox"}));
  FramesTo(kOpenBook + 120);
  EXPECT_EQ(Modules.statusGame, StatusGame::menu);
  EXPECT_TRUE(Shown("Interface/containUIMenu"));
}

// The first run: the guide's panel with its first line and the arrow keys away from a phone,
// then its lines as the moves are made, no score while it runs, and the score once it is done.
TEST_F(MainPageTest, TheFirstRunShowsTheGuideThenTheScore) {
  // A tap on the menu away from its buttons starts the run; the four moves follow once it runs.
  Start(Tap(kTapToPlay, kAwayFromButtons) + KeyTap(kTapToPlay + 140, "Left") + KeyTap(kTapToPlay + 180, "Right") +
        KeyTap(kTapToPlay + 220, "Up") + KeyTap(kTapToPlay + 320, "Down"));
  ASSERT_EQ(Modules.gameGuide, "YES");
  while (Modules.statusGame != StatusGame::play && frame < kTapToPlay + 130) Frames(1);
  ASSERT_EQ(Modules.statusGame, StatusGame::play);
  const auto text = [&](const char* path) { return Find(path)->GetComponent<Text>()->text; };
  EXPECT_TRUE(Shown("Interface/containUIPlay/panelGameGuide"));
  EXPECT_EQ(text("Interface/containUIPlay/panelGameGuide/TextGuide"), AllLanguages::playSwipeLeft[0]);
  EXPECT_FALSE(Shown("Interface/containUIPlay/panelGameGuide/ArrowGuide"));
  EXPECT_FALSE(Shown("Interface/containUIPlay/panelGameGuide/KeySpace"));
  for (const char* k : {"KeyLeft", "KeyRight", "KeyUp", "KeyDown"})
    EXPECT_TRUE(Shown((std::string("Interface/containUIPlay/panelGameGuide/Keys/") + k).c_str())) << k;

  FramesTo(kTapToPlay + 150);
  EXPECT_EQ(text("Interface/containUIPlay/panelGameGuide/TextGuide"), AllLanguages::playSwipeRight[0]);
  FramesTo(kTapToPlay + 230);
  EXPECT_EQ(text("Interface/containUIPlay/panelGameGuide/TextGuide"), AllLanguages::playSwipeDown[0]);
  EXPECT_EQ(Modules.scorePlayer, 0) << "no score while the guide runs";

  FramesTo(kTapToPlay + 380);
  EXPECT_EQ(Modules.gameGuide, "NO");
  EXPECT_FALSE(Shown("Interface/containUIPlay/panelGameGuide"));
  EXPECT_TRUE(Shown("Interface/containUIPlay/parentShowHide/textScorePlay"));
  Frames(120);
  const std::string score = text("Interface/containUIPlay/parentShowHide/textScorePlay");
  ASSERT_EQ(score.size(), 8u) << score;
  EXPECT_GT(std::stoi(score), 0);
}

}  // namespace
}  // namespace vt
