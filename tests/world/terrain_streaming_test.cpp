// The track streamer: placement, recycling, scene kinds, the resume point, and bad content.

#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "tests/world/world_fixture.h"

namespace vt::test {
namespace {

class StreamingTest : public WorldTest {};

std::vector<ChunkSpec> Straights() {
  return {{"A", 10}, {"B", 20}, {"C", 30}, {"D", 10}, {"E", 20}, {"F", 10}, {"G", 40}};
}

TEST_F(StreamingTest, ChunksAreLaidEndToEndAndRecycledOneAFrame) {
  BuildWorld(Straights(), {{"A", "B", "C", "D", "E", "F", "G"}}, {0});
  terrain->ResetTerrain();
  ASSERT_EQ(terrain->listShowTerrain.size(), 4u);
  EXPECT_EQ(Code(0), "A");
  for (int i = 1; i < 4; ++i) {
    const float lastLen = terrain->listShowTerrain[i - 1]->GetComponent<TerrainInformation>()->lengthTerrain;
    const float newLen = terrain->listShowTerrain[i]->GetComponent<TerrainInformation>()->lengthTerrain;
    EXPECT_FLOAT_EQ(Z(i), Z(i - 1) + 0.5f * (lastLen + newLen)) << i;
  }

  Modules.statusGame = StatusGame::play;
  // The menu does not move the world.
  Modules.statusGame = StatusGame::menu;
  const float before = Z(0);
  Frames(30);
  EXPECT_EQ(Z(0), before);

  // A huge frame moves far past several chunks, yet only one is recycled per frame.
  Modules.statusGame = StatusGame::play;
  terrain->numEditSpeed = 2000;
  Frames(1, 0.25);
  EXPECT_EQ(terrain->listShowTerrain.size(), 4u);
  EXPECT_EQ(Code(0), "B") << "one recycled";
  EXPECT_EQ(Code(3), "E");
  const float lastLen = terrain->listShowTerrain[2]->GetComponent<TerrainInformation>()->lengthTerrain;
  EXPECT_FLOAT_EQ(Z(3), Z(2) + 0.5f * (lastLen + 20)) << "placed against the previous last chunk";

  // The speed ramp adds its step every few seconds while playing, and stops above the cap.
  terrain->numEditSpeed = 20;
  const float speed = Modules.speedGame;
  Frames(60 * 7);
  EXPECT_NEAR(Modules.speedGame, speed + 2 * terrain->stepSpeedMove, 1e-5);
  Modules.speedGame = Modules.maxSpeedGame + 0.5f;
  Frames(60 * 4);
  EXPECT_FLOAT_EQ(Modules.speedGame, Modules.maxSpeedGame);
  Modules.speedGame = 0.8f;
  Frames(60 * 7);
  EXPECT_FLOAT_EQ(Modules.speedGame, 0.8f) << "the ramp is over for this run";
}

TEST_F(StreamingTest, AlternativesAreDrawnOrReplayedFromTheSavedCodes) {
  BuildWorld({{"A", 10, 15, {"X"}, 100}, {"B", 10}, {"C", 10}, {"D", 10}, {"E", 10}, {"F", 10}, {"X", 10}},
             {{"A", "B", "C", "D", "E", "F", "X"}}, {0});
  terrain->ResetTerrain();
  EXPECT_EQ(Code(0), "X") << "100 percent: the alternative is used when a clone is free";
  // Saved codes replay exactly: the first saved code decides the first chunk.
  Modules.listCodeTerrain = "A;B;C;D";
  Modules.indexRunTerrain = 0;
  terrain->ResetTerrain();
  EXPECT_EQ(Code(0), "A");
  EXPECT_EQ(terrain->listCodeTerrain, "") << "the saved codes were used up";
}

TEST_F(StreamingTest, ABonusRoadRunsBackwardThenTurnsForward) {
  BuildWorld(Straights(), {{"A", "B", "C", "D", "E", "F"}, {"A", "B", "C", "D", "E", "F", "G"}}, {0}, {1});
  terrain->ResetTerrain();
  Modules.statusGame = StatusGame::bonusEffect;
  Modules.speedGame = 1.0f;
  terrain->SetBonusScene();
  EXPECT_EQ(terrain->runFront, -1);
  EXPECT_EQ(Modules.speedGame, 0);
  ASSERT_EQ(terrain->listShowTerrain.size(), 5u) << "one more than the usual back count";
  EXPECT_EQ(Code(0), "G");
  EXPECT_EQ(Code(1), "F");
  EXPECT_LT(Z(1), Z(0)) << "each new chunk lies behind the previous one";
  EXPECT_EQ(terrain->runCodeTerrain, 1);

  // The intro speeds up and scrolls back until the scene's first chunk is placed; then the
  // run turns forward and the bonus road starts.
  terrain->numEditSpeed = 50;
  for (int i = 0; i < 60 * 20 && terrain->runFront < 0; ++i) Frames(1);
  EXPECT_EQ(terrain->runFront, 1);
  EXPECT_TRUE(Modules.startBonusRoad);
  EXPECT_FLOAT_EQ(Modules.speedGame, 1.0f) << "the speed before the bonus road comes back";
  EXPECT_FALSE(terrain->IsInvoking("UpdateSpeedBack"));

  // At the end of the road's codes nothing more is placed while the road runs.
  Modules.useBonus = true;
  Modules.statusGame = StatusGame::play;
  for (int i = 0; i < 60 * 10; ++i) Frames(1);
  EXPECT_LE(terrain->listShowTerrain.size(), 5u);
  terrain->SetNewScene(-1);
  EXPECT_EQ(terrain->indexScenesNow, 0) << "back to the scene before the road";
}

TEST_F(StreamingTest, SceneSwitchesAreGuardedAgainstMissingScenes) {
  BuildWorld(Straights(), {{"A", "B", "C", "D", "E", "F"}}, {0});
  terrain->ResetTerrain();
  terrain->SetNewScene(-1);
  EXPECT_EQ(terrain->indexScenesNow, 0) << "one normal scene: stay in it";
  EXPECT_EQ(terrain->listShowTerrain.size(), 4u);
  terrain->SetBonusScene();
  terrain->SetTempleScene();
  EXPECT_EQ(terrain->indexScenesNow, 0) << "no bonus or temple scene: nothing changes";
  EXPECT_EQ(terrain->runFront, 1);
  EXPECT_EQ(terrain->listShowTerrain.size(), 4u);

  // With two normal scenes, a random switch never returns the current one.
  BuildWorld(Straights(), {{"A", "B", "C", "D", "E", "F"}, {"B", "C", "D", "E", "F", "G"}}, {0, 1});
  terrain->ResetTerrain();
  for (int i = 0; i < 10; ++i) {
    const int now = terrain->indexScenesNow;
    terrain->SetNewScene(-1);
    EXPECT_NE(terrain->indexScenesNow, now);
  }
}

TEST_F(StreamingTest, CodesWithoutTemplatesLeaveGapsButNeverStopTheTrack) {
  BuildWorld(Straights(), {{"A", "NOPE", "B", "NOPE", "C", "D", "E"}}, {0});
  EXPECT_EQ(pool->listUseTerrain[0].listTerrain.size(), 7u);
  EXPECT_FALSE(pool->listUseTerrain[0].listTerrain[1]);
  terrain->ResetTerrain();
  EXPECT_EQ(terrain->listShowTerrain.size(), 4u);
  EXPECT_EQ(Code(1), "B");

  // A scene of nothing but gaps places nothing and returns.
  BuildWorld(Straights(), {{"NOPE", "NOPE2"}}, {0});
  terrain->ResetTerrain();
  EXPECT_TRUE(terrain->listShowTerrain.empty());
  Modules.statusGame = StatusGame::play;
  Frames(10);
  Modules.statusGame = StatusGame::over;
  Frames(10);
  EXPECT_TRUE(Modules.runGameOverEffect) << "an empty track ends the knock-back at once";
}

TEST_F(StreamingTest, NothingToCloneReportsComplete) {
  SceneObject* o = engine.CreateObject("Pool");
  auto* empty = o->AddComponent<CreatePoolTerrains>();
  EXPECT_FLOAT_EQ(empty->GetPercent(), 0.0f) << "downloading";
  empty->CallStart();
  EXPECT_FLOAT_EQ(empty->GetPercent(), 1.0f);
}

TEST_F(StreamingTest, TheResumePointIsSavedAndRebuiltOrReplacedWhenItDoesNotFit) {
  BuildWorld({{"A", 10}, {"B", 20}, {"C", 10, 15, {}, 0, false}, {"D", 10}, {"E", 20}, {"F", 10}, {"G", 10}},
             {{"A", "B", "C", "D", "E", "F", "G"}, {"A", "B", "C", "D", "E", "F"}}, {0}, {1});
  terrain->ResetTerrain();
  Modules.statusGame = StatusGame::play;
  // Stopped with a chunk in front that cannot stand behind the menu: the point goes back to
  // the nearest earlier chunk that can, without codes.
  for (int i = 0; i < 60 * 10 && Code(0) != "C"; ++i) Frames(1);
  ASSERT_EQ(Code(0), "C");
  Vec4 p = terrain->GetPointRunTerrain();
  EXPECT_EQ(p.y, 1) << "B";
  EXPECT_EQ(p.z, 0);
  EXPECT_EQ(terrain->listCodeTerrain, "");
  for (int i = 0; i < 60 * 10 && Code(0) != "D"; ++i) Frames(1);
  Modules.statusGame = StatusGame::over;
  Modules.UpdateIndexRunTerrain();
  const int savedIndex = Modules.indexRunTerrain;
  const std::string savedCodes = Modules.listCodeTerrain;
  ASSERT_FALSE(savedCodes.empty());

  // A restart rebuilds the same stretch.
  ResetModulesToDefaults();
  Modules.LoadDataSave();
  EXPECT_EQ(Modules.indexRunTerrain, savedIndex);
  EXPECT_EQ(Modules.listCodeTerrain, savedCodes);
  terrain->ResetTerrain();
  EXPECT_EQ(Code(0), "D");
  EXPECT_EQ(savedCodes, "D;E;F;G");

  // A point that does not fit (a bonus scene, a bad index, unknown codes) falls back and is saved.
  for (auto [scene, index, codes] : {std::tuple{1, 0, std::string()}, std::tuple{7, 0, std::string()},
                                     std::tuple{0, 99, std::string()}, std::tuple{0, 0, std::string("Q;R")}}) {
    Modules.indexTypeTerrain = scene;
    Modules.indexRunTerrain = index;
    Modules.listCodeTerrain = codes;
    terrain->ResetTerrain();
    EXPECT_EQ(terrain->indexScenesNow, 0);
    EXPECT_EQ(Code(0), "A");
    EXPECT_EQ(SaveLoadData::LoadData("SaveIndexTypeTerrain", true), "0");
    EXPECT_EQ(SaveLoadData::LoadData("SaveIndexRunTerrain", true), "0");
  }
}

}  // namespace
}  // namespace vt::test
