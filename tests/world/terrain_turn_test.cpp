// The turn at a crossroads as the runner starts it: the junction slides to the runner with the
// chunks after it, then its pivot turns the world a quarter; the world scores nothing meanwhile.

#include "tests/world/world_fixture.h"

namespace vt::test {
namespace {

class TurnTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    BuildWorld({{"A", 40}, {"B", 40}, {"C", 40}, {"D", 40}, {"E", 40}, {"F", 40}},
               {{"A", "B", "C", "D", "E", "F"}}, {0});
    terrain->ResetTerrain();
    Modules.statusGame = StatusGame::play;
    junction = terrain->listShowTerrain[1].get();
    pivot = engine.CreateObject("Pivot", junction);
    junction->GetComponent<TerrainInformation>()->objectRotate = pivot;
  }
  void RunOut() {
    for (int i = 0; i < 600 && terrain->Turning(); ++i) Frames(1);
  }
  SceneObject* junction = nullptr;
  SceneObject* pivot = nullptr;
};

struct TurnCase {
  bool left;
  float yaw;
};

class TurnSideTest : public TurnTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnSideTest, TheJunctionSlidesInThenThePivotTurnsAQuarter) {
  const float start = Z(1);
  const float gap = Z(2) - Z(1);
  const float score = Modules.scorePlayer;
  terrain->StartTurn(junction, GetParam().left);
  ASSERT_TRUE(terrain->Turning());
  Frames(1);
  // The slide runs at a fifth of the turn's speed, in world units per second.
  EXPECT_NEAR(Z(1), start - terrain->speedCrossroads / 5 / 60, 1e-3);
  EXPECT_NEAR(pivot->transform().localEulerAngles().y, 0, 1e-3) << "no turn before the junction is in";
  RunOut();
  EXPECT_FALSE(terrain->Turning());
  EXPECT_NEAR(Z(1), 0, 1e-3);
  EXPECT_NEAR(Z(2) - Z(1), gap, 1e-3) << "the chunks after the junction came with it";
  EXPECT_NEAR(pivot->transform().localEulerAngles().y, GetParam().yaw, 1e-3);
  EXPECT_EQ(Modules.scorePlayer, score);
  Frames(1);
  EXPECT_LT(junction->transform().localPosition().z, 0) << "the world runs on after the turn";
}

INSTANTIATE_TEST_SUITE_P(Sides, TurnSideTest, ::testing::Values(TurnCase{true, 90}, TurnCase{false, 270}));

TEST_F(TurnTest, ATurnEndsWhenItsPiecesAreMissingOrTheTrackIsReset) {
  terrain->StartTurn(nullptr, true);
  EXPECT_FALSE(terrain->Turning());

  // Without a pivot the turn ends once the junction is in.
  junction->GetComponent<TerrainInformation>()->objectRotate = nullptr;
  terrain->StartTurn(junction, true);
  RunOut();
  EXPECT_FALSE(terrain->Turning());
  EXPECT_NEAR(Z(1), 0, 1e-3);

  // A junction that goes away mid-slide ends the turn.
  SceneObject* next = terrain->listShowTerrain[2].get();
  terrain->StartTurn(next, false);
  Frames(1);
  Destroy(next);
  Frames(2);
  EXPECT_FALSE(terrain->Turning());

  // A new run never starts inside the last run's turn.
  terrain->StartTurn(terrain->listShowTerrain[1].get(), true);
  Frames(1);
  ASSERT_TRUE(terrain->Turning());
  terrain->ResetTerrain();
  EXPECT_FALSE(terrain->Turning());
}

}  // namespace
}  // namespace vt::test
