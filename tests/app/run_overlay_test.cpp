// The screen over the track in the game's own scene, headless and driven by recorded keys: the
// loading panel while the pool is built, the menu's hint over a track that stands still, the
// first run's guide and the score once the guide is done.

#include "app/command_line.h"
#include "app/game_session.h"
#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/scene/engine.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "world/create_pool_terrains.h"
#include "world/terrain_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vt {
namespace {

namespace fs = std::filesystem;

class RunOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vt-overlay-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }
  void Start(const std::string& keys) {
    const fs::path script = dir / "keys.txt";
    std::ofstream(script) << keys;
    GameSessionOptions o;
    o.mode = DisplayMode::kHeadless;
    o.server = kServiceOff;
    o.dataDir = (dir / "data").string();
    o.deviceId = "overlaytest1";
    o.replayPath = script.string();
    session = std::make_unique<GameSession>(o);
    ASSERT_TRUE(session->ok()) << session->error();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i, ++frame) session->Tick(1.0 / 60);
  }
  SceneObject* Find(const char* path) {
    SceneObject* root = session->engine().Find("RunOverlay");
    return root ? (std::string(path).empty() ? root : root->FindByPath(path)) : nullptr;
  }
  bool Shown(const char* path) {
    SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const char* path) {
    SceneObject* o = Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  CreatePoolTerrains* Pool() {
    SceneObject* p = Modules.poolTerrains.get();
    return p ? p->GetComponent<CreatePoolTerrains>() : nullptr;
  }
  void WaitForPool() {
    for (int i = 0; i < 1200 && !(Pool() && Pool()->complete()); ++i) Frames(1);
    ASSERT_TRUE(Pool() && Pool()->complete());
    Frames(2);
  }

  fs::path dir;
  std::unique_ptr<GameSession> session;
  int frame = 0;
};

TEST_F(RunOverlayTest, LoadingThenAStillMenuWithItsHint) {
  Start("");
  Frames(2);
  ASSERT_NE(Find(""), nullptr);
  ASSERT_TRUE(Pool() && !Pool()->complete());
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_FALSE(Shown("Hint"));
  EXPECT_FALSE(Modules.mainCharacter->activeSelf()) << "the runner waits out of the world while nothing is built";

  // The bar only fills, its colour follows, and its label names the stage.
  float last = -1;
  bool sawMiddle = false;
  while (!Pool()->complete()) {
    const float fill = Find("Loading/Bar/Fill")->GetComponent<Image>()->fillAmount;
    EXPECT_GE(fill, last);
    last = fill;
    if (fill > 0.3f && fill < 0.7f) {
      sawMiddle = true;
      EXPECT_EQ(TextOf("Loading/BarText").rfind("Installing (", 0), 0u) << TextOf("Loading/BarText");
    }
    Frames(1);
  }
  EXPECT_TRUE(sawMiddle);
  Frames(2);
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_TRUE(Shown("Hint"));
  EXPECT_EQ(TextOf("Hint"), AllLanguages::menuTapToPlay[0]);
  EXPECT_FALSE(Shown("Score"));
  EXPECT_FALSE(Shown("GameGuide"));
  ASSERT_TRUE(Modules.mainCharacter->activeSelf());

  // In the menu the track does not move and the runner stays on it.
  auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get());
  ASSERT_TRUE(terrain && !terrain->listShowTerrain.empty());
  const float z = terrain->listShowTerrain[0]->transform().position().z;
  Frames(120);
  EXPECT_EQ(terrain->listShowTerrain[0]->transform().position().z, z);
  EXPECT_NEAR(Modules.mainCharacter->transform().position().y, 0, 0.6f);
  EXPECT_EQ(Modules.statusGame, StatusGame::menu);
}

TEST_F(RunOverlayTest, TheFirstRunShowsTheGuideThenTheScore) {
  // Return starts the run (once the pool is ready, by frame 400); then the four moves.
  Start(
      "400 key down Return\n401 key up Return\n"
      "460 key down Left\n461 key up Left\n"
      "500 key down Right\n501 key up Right\n"
      "540 key down Up\n541 key up Up\n"
      "640 key down Down\n641 key up Down\n");
  WaitForPool();
  Frames(400 - frame + 2);
  ASSERT_EQ(Modules.statusGame, StatusGame::play);
  ASSERT_EQ(Modules.gameGuide, "YES");
  EXPECT_FALSE(Shown("Hint"));
  EXPECT_TRUE(Shown("GameGuide"));
  EXPECT_EQ(TextOf("GameGuide/TextGuide"), AllLanguages::playSwipeLeft[0]);
  // Away from a phone: the arrow keys, the left one pulsing; no swipe arrow, no space bar.
  EXPECT_FALSE(Shown("GameGuide/ArrowGuide"));
  EXPECT_FALSE(Shown("GameGuide/KeySpace"));
  for (const char* k : {"GameGuide/KeyLeft", "GameGuide/KeyRight", "GameGuide/KeyUp", "GameGuide/KeyDown"})
    EXPECT_TRUE(Shown(k)) << k;
  EXPECT_EQ(Find("GameGuide/KeyLeft")->GetComponent<Animator>()->currentStateName(), "Play");

  Frames(470 - frame);
  EXPECT_EQ(TextOf("GameGuide/TextGuide"), AllLanguages::playSwipeRight[0]);
  Frames(550 - frame);
  EXPECT_EQ(TextOf("GameGuide/TextGuide"), AllLanguages::playSwipeDown[0]);
  EXPECT_EQ(Modules.scorePlayer, 0) << "no score while the guide runs";

  Frames(700 - frame);
  EXPECT_EQ(Modules.gameGuide, "NO");
  EXPECT_FALSE(Shown("GameGuide"));
  EXPECT_TRUE(Shown("Score"));
  Frames(120);
  const std::string score = TextOf("Score");
  ASSERT_EQ(score.size(), 8u) << score;
  EXPECT_GT(std::stoi(score), 0);
  EXPECT_EQ(std::stoi(score), static_cast<int>(std::lround(Modules.scorePlayer)));
}

}  // namespace
}  // namespace vt
