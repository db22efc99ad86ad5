// The run lifecycle: continues, the end of a run and the page that follows.

#include "core/page_controller.h"
#include "core/terrain_resume.h"
#include "engine/scene/engine.h"
#include "tests/core/core_fixture.h"

#include <climits>

namespace vt::test {
namespace {

// Takes the global run state through continues, resets and game over, and checks which page
// follows. The page containers hold a small TestPage that adds its container's name to this list
// when it is started, so the list shows what was opened and in what order. The list outlives a
// single test, so SetUp and the tests that compare it more than once clear it. Where a value must
// have been saved, Restart puts the defaults back and loads the store again.
std::vector<std::string>& Opened() {
  static std::vector<std::string> opened;
  return opened;
}

// The component sits on the MainCamera child, so the name of the page is that of its parent.
class TestPage : public PageController {
  VT_COMPONENT(TestPage)
 public:
  void CallStart() override { Opened().push_back(gameObject()->parent()->name()); }
};

// Supplies a fixed resume point. Its four parts are stored, in order, as indexTypeTerrain,
// indexRunTerrain, pointRunTerrain and pointHeroTerrain.
class FakeTerrain : public Component, public TerrainResumeProvider {
  VT_COMPONENT(FakeTerrain)
 public:
  Vec4 point{1, 4, 123.4567f, -2.0f};
  Vec4 GetPointRunTerrain() override { return point; }
  std::string GetCodeRunTerrain() override { return "N01;N02"; }
};

class LifecycleTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Opened().clear();
    Modules.LoadDataSave();
    // Builds a page that starts inactive, so an active one later on must have been opened by the
    // code under test.
    auto page = [this](const char* name) {
      SceneObject* c = engine.CreateObject(name);
      engine.CreateObject("MainCamera", c)->AddComponent<TestPage>();
      c->SetActive(false);
      return c;
    };
    Modules.containMainGame = page("containMainGame");
    // The main game is the page a run ends from, so it has to be visible for its closing to be
    // noticed.
    Modules.containMainGame->SetActive(true);
    Modules.containHighScore = page("containHighScore");
    Modules.containScratchCard = page("containScratchCard");
    Modules.containWheelSpin = page("containWheelSpin");
    Modules.containOpenBox = page("containOpenBox");
    Modules.containAchievement = page("containAchievement");
  }
  Engine engine;
};

// The price of a continue doubles with timeSaveMe, the number already bought: 1, 2, 4, then 8.
TEST_F(LifecycleTest, ContinuesCostOneTwoFourKeysUntilTheNextReset) {
  Modules.totalKey = 7;
  Modules.statusGame = StatusGame::over;
  EXPECT_TRUE(Modules.HandleReborn());
  EXPECT_EQ(Modules.statusGame, StatusGame::play);
  EXPECT_TRUE(Modules.HandleReborn());
  EXPECT_TRUE(Modules.HandleReborn());
  EXPECT_EQ(Modules.totalKey, 0) << "1 + 2 + 4 keys, the last one paid with exactly enough";
  EXPECT_EQ(Modules.timeSaveMe, 3);
  Modules.totalKey = 7;
  // A refused continue changes nothing: neither the keys nor the count that sets the next price.
  EXPECT_FALSE(Modules.HandleReborn()) << "the fourth costs 8";
  EXPECT_EQ(Modules.totalKey, 7);
  EXPECT_EQ(Modules.timeSaveMe, 3);
  Modules.ResetGame();
  EXPECT_EQ(Modules.ContinueCost(), 1);
  // The 7 keys set by hand above were not saved, so the load brings back the 0 left by the third
  // continue.
  Restart();
  EXPECT_EQ(Modules.totalKey, 0) << "spent keys were saved";

  // Doubling 31 times gives 2^31, one more than an int can hold, so from here on the price stays
  // at INT_MAX.
  Modules.timeSaveMe = 31;
  EXPECT_EQ(Modules.ContinueCost(), INT_MAX);
  Modules.timeSaveMe = 400;
  EXPECT_EQ(Modules.ContinueCost(), INT_MAX) << "saturates instead of overflowing";
  // One key short of the highest price, so even this many must be refused.
  Modules.totalKey = INT_MAX - 1;
  EXPECT_FALSE(Modules.HandleReborn());
}

TEST_F(LifecycleTest, TheMenuPutsTheRunBackAndKeepsWhatOutlivesIt) {
  // The fields are first moved away from their menu values, so one that ResetGame forgot would
  // show up below.
  Modules.statusGame = StatusGame::over;
  Modules.scorePlayer = 900;
  Modules.xPointPlayer = 4;
  Modules.speedBoatUp = 0.3f;
  Modules.xDiamondSecretBox = 2;
  Modules.useBoat = Modules.useMagnet = true;
  Modules.mesBonusTextPerfect = true;
  Modules.speedGame = 1.4f;
  Modules.maxSpeedGame = 2.5f;
  Modules.pitchCoin = 0.8f;
  Modules.distanEnemy = 0;
  Modules.winRunning = 3;
  // What outlives a run.
  Modules.autoTapPlay = Modules.runAffterDownBonus = true;
  Modules.oldTypeMessage = 0;
  Modules.nextPageWheelSpin = "MenuGame";
  Modules.speedTempleRunBefore = 0.9f;
  Modules.totalCoin = 77;
  Modules.ResetGame();

  EXPECT_EQ(Modules.statusGame, StatusGame::menu);
  EXPECT_EQ(Modules.scorePlayer, 0);
  EXPECT_EQ(Modules.xPointPlayer, 1);
  EXPECT_EQ(Modules.speedBoatUp, 0);
  EXPECT_EQ(Modules.xDiamondSecretBox, 1);
  EXPECT_FALSE(Modules.useBoat || Modules.useMagnet || Modules.mesBonusTextPerfect);
  EXPECT_FLOAT_EQ(Modules.speedGame, 0.75f);
  EXPECT_FLOAT_EQ(Modules.maxSpeedGame, Modules.maxSpeedOrigin);
  EXPECT_FLOAT_EQ(Modules.pitchCoin, Modules.maxPitchCoin);
  // A reset puts the chaser at 1, whereas a continue leaves it at 2.
  EXPECT_EQ(Modules.distanceEnemy(), 1);
  EXPECT_EQ(Modules.winRunning, 0);
  EXPECT_EQ(Modules.nextPageOpenBox, "");
  EXPECT_EQ(Modules.nextPageScratchCard, "");

  EXPECT_TRUE(Modules.autoTapPlay && Modules.runAffterDownBonus);
  EXPECT_EQ(Modules.oldTypeMessage, 0);
  EXPECT_EQ(Modules.nextPageWheelSpin, "MenuGame");
  EXPECT_FLOAT_EQ(Modules.speedTempleRunBefore, 0.9f);
  EXPECT_EQ(Modules.totalCoin, 77);
}

// RebornGame clears the state of the power-ups but, unlike ResetGame, leaves score, coins and
// multiplier as they were.
TEST_F(LifecycleTest, AContinueKeepsScoreAndCoinsButClearsPowerUps) {
  Modules.scorePlayer = 900;
  Modules.coinPlayer = 33;
  Modules.xPointPlayer = 4;
  Modules.useMagnet = Modules.useBoat = true;
  Modules.speedBoatUp = 0.3f;
  Modules.runGameOverEffect = true;
  Modules.RebornGame();
  EXPECT_EQ(Modules.speedBoatUp, 0);
  EXPECT_FALSE(Modules.runGameOverEffect);
  EXPECT_EQ(Modules.scorePlayer, 900);
  EXPECT_EQ(Modules.coinPlayer, 33);
  EXPECT_EQ(Modules.xPointPlayer, 4);
  EXPECT_FALSE(Modules.useMagnet);
  EXPECT_FALSE(Modules.useBoat);
  EXPECT_EQ(Modules.distanceEnemy(), 2);
}

TEST_F(LifecycleTest, TheChaserStaysFarWhileOnTheBoat) {
  Modules.useBoat = true;
  // distanceEnemy with an argument sets the distance and without one reads it. This call puts it
  // at 2, and the next two must not bring it down while useBoat is set.
  Modules.distanceEnemy(2);
  Modules.distanceEnemy(1);
  Modules.distanceEnemy(0);
  EXPECT_EQ(Modules.distanceEnemy(), 2);
  Modules.useBoat = false;
  Modules.distanceEnemy(0);
  EXPECT_EQ(Modules.distanceEnemy(), 0);
}

TEST_F(LifecycleTest, AnEndedRunBanksItsCoinsAndOpensTheRightPage) {
  Modules.totalCoin = 100;
  Modules.coinPlayer = 25;
  // No best score was saved, so the load default of 100 applies. 50 does not beat it and the high
  // score page is skipped.
  Modules.scorePlayer = 50;  // below the best of 100
  Modules.HandleGameOver();
  EXPECT_EQ(Modules.totalCoin, 125);
  EXPECT_TRUE(Modules.showScorePlay);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"containAchievement"}));
  EXPECT_FALSE(Modules.containMainGame->activeSelf());

  Opened().clear();
  // The first game over has closed the main game, so it is opened again for the second one.
  Modules.containMainGame->SetActive(true);
  Modules.scorePlayer = 150;
  // Nothing was collected this time, so the total has to stay at 125 and a second payment of the
  // 25 would show.
  Modules.coinPlayer = 0;
  Modules.HandleGameOver();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"containHighScore"}));
  EXPECT_EQ(Modules.totalScore, 150);
  Restart();
  EXPECT_EQ(Modules.totalCoin, 125);
  EXPECT_EQ(Modules.totalScore, 150);
}

// The order is scratch card, wheel, box, achievements, and a page without a reward is skipped. The
// page that opens gets its successor in its own next-page field: with a card and a box but no
// spin, the card page leads to ShowOpenBox.
TEST_F(LifecycleTest, RewardPagesChainInOrder) {
  const struct {
    int cards, spins, boxes;
    const char* opens;
    const char* scratchNext;
    const char* wheelNext;
  } cases[] = {{1, 1, 1, "containScratchCard", "ShowWheelSpin", ""},
               {1, 0, 1, "containScratchCard", "ShowOpenBox", ""},
               {1, 0, 0, "containScratchCard", "ShowAchievement", ""},
               {0, 1, 1, "containWheelSpin", "", "ShowOpenBox"},
               {0, 1, 0, "containWheelSpin", "", "ShowAchievement"},
               {0, 0, 2, "containOpenBox", "", ""},
               {0, 0, 0, "containAchievement", "", ""}};
  for (const auto& c : cases) {
    Opened().clear();
    // A call fills only the field of the page it opens, so the names left by the previous case
    // have to go first.
    Modules.nextPageScratchCard = Modules.nextPageWheelSpin = "";
    Modules.totalScratchCard = c.cards;
    Modules.totalWheelSpin = c.spins;
    Modules.totalMysteryBox = c.boxes;
    Modules.CheckNextPageGameOver(Modules.containMainGame.get());
    EXPECT_EQ(Opened(), (std::vector<std::string>{c.opens})) << c.opens;
    EXPECT_EQ(Modules.nextPageScratchCard, c.scratchNext) << c.opens;
    EXPECT_EQ(Modules.nextPageWheelSpin, c.wheelNext) << c.opens;
    EXPECT_TRUE(engine.FindByPath(c.opens)->activeSelf());
    // The page is closed again, so that the check in a later case cannot pass on an old opening.
    engine.FindByPath(c.opens)->SetActive(false);
  }
}

TEST_F(LifecycleTest, TrialsEndWithTheRunAndTheResumePointIsStored) {
  // 003 and 011 are in the trial lists at this point, and ResetTrialItems takes out just those
  // two.
  Modules.codeHeroTrying = "003";
  Modules.codeSkisTrying = "011";
  Modules.ResetTrialItems();
  EXPECT_EQ(Modules.listHeroTrial, (std::vector<std::string>{"xxx", "002", "004", "007"}));
  EXPECT_EQ(Modules.listSkisTrial, (std::vector<std::string>{"xxx", "007", "008", "015"}));
  EXPECT_EQ(Modules.codeHeroTrying, "");

  auto* terrain = engine.CreateObject("Terrain")->AddComponent<FakeTerrain>();
  Modules.terrainController = terrain;
  Modules.UpdateIndexRunTerrain();
  // An index of -1 marks the point as unusable. The values from the first call must survive, as
  // the checks after Restart show.
  terrain->point = {0, -1, 9, 9};  // no valid point: nothing changes
  Modules.UpdateIndexRunTerrain();
  Restart();
  EXPECT_EQ(Modules.listHeroTrial, (std::vector<std::string>{"xxx", "002", "004", "007"}));
  EXPECT_EQ(Modules.indexTypeTerrain, 1);
  EXPECT_EQ(Modules.indexRunTerrain, 4);
  // The distance is saved in whole thousandths, so 123.4567 comes back as 123.457.
  EXPECT_FLOAT_EQ(Modules.pointRunTerrain, 123.457f);
  EXPECT_FLOAT_EQ(Modules.pointHeroTerrain, -2.0f);
  EXPECT_EQ(Modules.listCodeTerrain, "N01;N02");
}

// One call adds 5000 coins, appends 006 to the skis and sets bonusFirst. After Restart all three
// come from the store, so each of them must have been saved.
TEST_F(LifecycleTest, TheFirstGameBonusIsPaidOnce) {
  Modules.listSkisUnlock = {"003", "018"};
  Modules.ShowBonusFirst();
  EXPECT_EQ(Modules.totalCoin, 5000);
  EXPECT_EQ(Modules.listSkisUnlock, (std::vector<std::string>{"003", "018", "006"}));
  Restart();
  EXPECT_EQ(Modules.bonusFirst, 1);
  EXPECT_EQ(Modules.totalCoin, 5000);
  EXPECT_EQ(Modules.listSkisUnlock, (std::vector<std::string>{"003", "018", "006"}));
}

// The floor only lifts a speed and does not lower one: 5 boosters raise 0.9 to 1.0 and 8 raise it
// to 1.15, but 1.3 with 8 stays. With 1 or 9 boosters there is no floor, and 0.5 is left alone.
TEST_F(LifecycleTest, ScoreBoostersSetASpeedFloor) {
  const struct {
    int boosters;
    float speed, expected;
  } cases[] = {{1, 0.5f, 0.5f}, {2, 0.5f, 0.8f}, {5, 0.9f, 1.0f}, {8, 1.3f, 1.3f}, {8, 0.9f, 1.15f}, {9, 0.5f, 0.5f}};
  for (const auto& c : cases) {
    Modules.countScoreUse = c.boosters;
    Modules.speedGame = c.speed;
    Modules.UpdateSpeedScoreBooster();
    EXPECT_FLOAT_EQ(Modules.speedGame, c.expected) << c.boosters << " boosters at " << c.speed;
  }
}

}  // namespace
}  // namespace vt::test
