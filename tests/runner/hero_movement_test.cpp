// The runner on a headless track: lanes and their bounds, queued moves, jumps, hangs, rolls
// and crossroads, driven by the same calls the input makes.

#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "progression/task_data.h"
#include "tests/runner/hero_fixture.h"
#include "world/crossroads.h"
#include "world/track_queries.h"

namespace vt::test {
namespace {

struct LaneCase {
  float width;
  int lanes, farLeft, farRight;
};

class HeroLanesTest : public HeroTest, public ::testing::WithParamInterface<LaneCase> {};

// Quick swipes go on from the previous target, and a swipe starts from any lane the track
// allows as a starting lane, so the runner can head one lane past the edge (where the side
// wall bounces it back) but never further.
TEST_P(HeroLanesTest, LaneBoundsDependOnTheTrackWidth) {
  const LaneCase c = GetParam();
  Track(c.width);
  EXPECT_EQ(TotalLanesNow(), c.lanes);
  for (int i = 0; i < 5; ++i) hero->MoveLeft(true);
  EXPECT_EQ(hero->numberLaneNew, c.farLeft);
  Settle();
  EXPECT_NEAR(X(), c.farLeft * 5.0f, 1e-3);
  hero->transform().SetPosition({0, Y(), 0});
  hero->numberLaneNew = hero->numberLaneOld = 0;
  for (int i = 0; i < 5; ++i) hero->MoveRight(true);
  EXPECT_EQ(hero->numberLaneNew, c.farRight);
}

INSTANTIATE_TEST_SUITE_P(Widths, HeroLanesTest,
                         ::testing::Values(LaneCase{15, 3, -2, 2}, LaneCase{18, 4, -2, 3}, LaneCase{25, 5, -3, 3}));

TEST_F(HeroTest, ALaneChangeTakesAFewFramesAndEndsExactlyOnTheLane) {
  Track(15);
  hero->MoveRight(true);
  int frames = 0;
  while (!hero->doneMoveLeftRight && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 12) << "about 0.15 s at 33 units per second";
  EXPECT_FLOAT_EQ(X(), 5);
  EXPECT_EQ(hero->GetOldPoint().x, 5);

  // Input is ignored outside a run.
  Modules.statusGame = StatusGame::over;
  hero->MoveLeft(true);
  EXPECT_EQ(hero->numberLaneNew, 1);
}

TEST_F(HeroTest, APlainJumpRisesHangsAndLands) {
  Track(15);
  const float ground = Y();
  hero->MoveUp(true);
  EXPECT_FALSE(hero->doneJumpHero);
  float top = ground;
  int topFrames = 0;
  for (int i = 0; i < 240 && !hero->IsFinishJump(); ++i) {
    Frames(1);
    if (Y() > top + 1e-4f) top = Y();
    else if (std::abs(Y() - top) < 1e-4f) ++topFrames;
  }
  EXPECT_NEAR(top - ground, hero->jumpNormalHeight, 0.05f);
  EXPECT_GE(topFrames, 14) << "hangs about 0.25 s at the top";
  EXPECT_TRUE(hero->IsFinishJump());
  EXPECT_NEAR(Y(), ground, 0.1f);
  EXPECT_EQ(hero->statusHero, StatusHero::run);

  // Sneakers jump higher unless a roof is close above.
  Modules.usePower = true;
  hero->MoveUp(true);
  EXPECT_FLOAT_EQ(hero->maxHeightJump, Y() + hero->jumpPowerHeight);
  Settle();
  SceneObject* roof = engine.CreateObject("Roof");
  roof->transform().SetPosition({0, 9, 0});
  roof->transform().SetLocalScale({4, 1, 4});
  roof->AddComponent<BoxCollider>();
  Frames(2);
  hero->MoveUp(true);
  EXPECT_FLOAT_EQ(hero->maxHeightJump, Y() + hero->jumpNormalHeight) << "a low roof keeps it a plain jump";

  // Landing on something mid-rise puts the top below the runner: the rise ends where it is
  // and never pulls the runner down into what it stands on.
  Settle();
  hero->MoveUp(true);
  Frames(5);
  const float risen = Y();
  hero->maxHeightJump = risen - 0.5f;
  Frames(1);
  EXPECT_GE(Y(), risen - 1e-4f);
}

// A jump taken where one ground piece meets the next touches the second and leaves the first
// as it rises: the rise still reaches its full height. A roll swiped while changing lane in the
// air keeps its drop when the lane change ends.
TEST_F(HeroTest, TouchesDuringARiseAndTheEndOfALaneChangeKeepTheJumpAndTheRollsDrop) {
  Track(15);
  const float ground = Y();
  // The piece the runner stands on, as its landing recorded it.
  SceneObject* under = engine.CreateObject("GroundPiece");
  hero->checkEnterExitCol = under;
  hero->MoveUp(true);
  Frames(3);
  hero->doneJumpHero = true;  // what any touch does
  Collision left;
  left.gameObject = under;
  hero->OnCollisionExit(left);
  float top = ground;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    top = std::max(top, Y());
  }
  EXPECT_NEAR(top - ground, hero->jumpNormalHeight, 0.05f) << "the rise was held";

  Settle();
  hero->transform().SetPosition({0, ground + 20, 0});
  hero->checkFalling = true;
  hero->doneJumpHero = true;
  hero->MoveRight(true);
  Frames(2);
  ASSERT_FALSE(hero->doneMoveLeftRight);
  hero->MoveDown(true);
  for (int i = 0; i < 30 && !hero->doneMoveLeftRight; ++i) Frames(1);
  ASSERT_TRUE(hero->doneMoveLeftRight);
  const float drop = RunnerReach::kRollPush * Modules.speedGame * hero->numSpeedAct;
  EXPECT_LE(hero->gameObject()->GetComponent<Rigidbody>()->velocity().y, -0.9f * drop)
      << "the lane change's end kept the roll's drop";
}

TEST_F(HeroTest, AJumpSwipedDuringAJumpIsQueuedOnlyForTheFirstSwipeOfATouch) {
  Track(15);
  hero->MoveUp(true);
  Frames(3);
  hero->MoveUp(false);
  EXPECT_EQ(hero->addMoreMove, 0) << "not the first swipe of a touch: lost";
  hero->MoveUp(true);
  EXPECT_EQ(hero->addMoreMove, 3);
  // The queued jump is replayed when a lane change ends.
  hero->MoveLeft(true);
  EXPECT_EQ(hero->addMoreMove, 0) << "a lane change clears the queue";
  hero->MoveUp(true);
  EXPECT_EQ(hero->addMoreMove, 3);
  for (int i = 0; i < 60 && !hero->doneMoveLeftRight; ++i) Frames(1);
  Settle();
  Frames(1);
  EXPECT_EQ(hero->addMoreMove, 0);
}

TEST_F(HeroTest, ARollHalvesTheColliderUntilItsClipEnds) {
  Track(15);
  SceneObject* col = hero->myCollider.get();
  const float height = col->transform().localScale().y;
  const float centre = col->transform().localPosition().y;
  hero->MoveDown(true);
  EXPECT_TRUE(hero->isDown);
  EXPECT_FLOAT_EQ(col->transform().localScale().y, height * 0.5f);
  EXPECT_FLOAT_EQ(col->transform().localPosition().y, centre * 0.5f);
  int frames = 0;
  while (hero->isDown && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 36, 2) << "0.6 s";
  EXPECT_FLOAT_EQ(col->transform().localScale().y, height);
  EXPECT_FLOAT_EQ(col->transform().localPosition().y, centre);

  // A roll swiped during a roll waits and follows at once.
  Frames(5);
  hero->MoveDown(true);
  Frames(10);
  hero->MoveDown(true);
  EXPECT_EQ(hero->addMoreMove, 4);
  frames = 0;
  while (hero->isDown && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 60) << "two rolls back to back";

  // A roll in the air brings the runner down at once.
  hero->MoveUp(true);
  Frames(12);
  const float high = Y();
  hero->MoveDown(true);
  Frames(6);
  EXPECT_LT(Y(), high - 2);
}

TEST_F(HeroTest, ASwipeIntoACrossroadsTurnsTheWorldInsteadOfChangingLane) {
  Track(15);
  SceneObject* chunk = terrain->listShowTerrain[1].get();
  SceneObject* pivot = engine.CreateObject("Pivot", chunk);
  chunk->GetComponent<TerrainInformation>()->objectRotate = pivot;
  SceneObject* wall = engine.CreateObject("LeftBranch", chunk);
  wall->transform().SetPosition({-12, 1, 0});
  wall->transform().SetLocalScale({2, 4, 40});
  wall->AddComponent<BoxCollider>();
  wall->AddComponent<Crossroads>()->terrainCrossroads = chunk;
  Frames(1);
  hero->MoveLeft(true);
  EXPECT_TRUE(terrain->Turning());
  EXPECT_EQ(hero->numberLaneNew, 0) << "no lane change";
  hero->MoveRight(true);
  EXPECT_EQ(hero->numberLaneNew, 0) << "refused while turning";
  for (int i = 0; i < 600 && terrain->Turning(); ++i) Frames(1);
  EXPECT_FALSE(terrain->Turning());
  EXPECT_NEAR(chunk->transform().localPosition().z, 0, 1e-3);
  EXPECT_NEAR(pivot->transform().localEulerAngles().y, 90, 1e-3);
}

// Jumps, rolls, lane changes and the score reach the task book (page 0: task 1 scores, task 3
// jumps, task 6 rolls); a move the runner refuses reports nothing.
TEST_F(HeroTest, TheRunnersMovesAndTheScoreReportToTheTaskBook) {
  Track(15);
  hero->MoveUp(true);
  hero->MoveUp(true);  // in the air: queued, not a jump
  EXPECT_EQ(TaskData::countVar[3], 1);
  Settle();
  hero->MoveDown(true);
  EXPECT_EQ(TaskData::countVar[6], 1);
  TaskData::countTimeStay = 3;
  hero->MoveLeft(true);
  EXPECT_EQ(TaskData::countTimeStay, 0);
  Frames(30);
  // Every point of the run so far, as the score counted it.
  ASSERT_GT(Modules.scorePlayer, 0);
  EXPECT_NEAR(TaskData::countVar[1], Modules.scorePlayer, 1e-3f * Modules.scorePlayer);
}

// A hard press onto the ground (a roll's, a lane change's) can carry the runner under the
// track's top in one physics step: it is put back on the top, and the press is spent there
// instead of carrying it under again, deeper each step.
TEST_F(HeroTest, ARunnerPressedUnderTheTopStandsOnItWithNoFallSpeed) {
  Track(15);
  Rigidbody* body = hero->gameObject()->GetComponent<Rigidbody>();
  for (const float depth : {0.05f, 0.3f, 0.7f}) {
    hero->transform().SetPosition({0, -depth, 0});
    body->SetVelocity({0, -40, 0});
    hero->FixedUpdate();
    EXPECT_NEAR(Y(), 0, 1e-4f) << depth;
    EXPECT_GE(body->velocity().y, 0) << depth;
    Frames(20);
    EXPECT_NEAR(Y(), 0, 0.02f) << depth;
    EXPECT_GT(body->velocity().y, -1) << depth;
  }
}

TEST_F(HeroTest, FallingOutOfTheWorldEndsTheRun) {
  Track(15);
  hero->transform().SetPosition({0, -60, 0});
  Frames(1);
  EXPECT_EQ(Modules.statusGame, StatusGame::over);
  EXPECT_EQ(Modules.endedRun, "fell");

  // Under the track, well before the depth of the old limit, the run is over too; the
  // water's surface is still part of the track.
  for (const auto& [y, fell] : {std::pair{-2.5f, false}, std::pair{-12.0f, true}}) {
    Modules.statusGame = StatusGame::play;
    hero->ReStart(0);
    hero->transform().SetPosition({-10, y, 0});
    Frames(1);
    EXPECT_EQ(Modules.statusGame == StatusGame::over, fell) << y;
  }
}

}  // namespace
}  // namespace vt::test
