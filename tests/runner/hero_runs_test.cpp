// Runs on a hand-built track played with real input (an input script, as --input replays it):
// a barrier jumped, a bar rolled under, a train roof reached up its ramp, two stumbles and the
// capture, a head-on crash. Each checks the outcome through the game's state.

#include "tests/runner/hero_run_fixture.h"

namespace vt::test {
namespace {

TEST_F(HeroRunTest, AHeadOnBarrierEndsTheRun) {
  Play({});
  Place("Wall", {0, 1.5f, 30}, {3, 3, 1}, TypeBarrier::normal);
  RunFor(10);
  EXPECT_EQ(Modules.statusGame, StatusGame::over);
  EXPECT_EQ(Modules.endedRun, "front");
  EXPECT_EQ(Modules.endedBy, "Wall");
  EXPECT_EQ(hero->statusHero, StatusHero::fallA);
}

TEST_F(HeroRunTest, ABarrierJumpedIsLeftBehind) {
  Play({{110, "Up"}});
  SceneObject* barrier = Place("Barrier", {0, 0.6f, 30}, {3, 1.2f, 1}, TypeBarrier::normal);
  RunFor(4);
  EXPECT_EQ(Modules.statusGame, StatusGame::play) << Modules.endedRun;
  EXPECT_LT(barrier->transform().position().z, -2) << "passed";
  EXPECT_TRUE(hero->IsFinishJump());
  EXPECT_NEAR(Y(), 0, 0.1f);
}

TEST_F(HeroRunTest, ABarRolledUnderIsLeftBehindAndStandingUpInItsWayIsFatal) {
  Play({{115, "Down"}});
  SceneObject* bar = Place("Bar", {0, 2.5f, 30}, {3, 2, 1}, TypeBarrier::normal);
  RunFor(4);
  EXPECT_EQ(Modules.statusGame, StatusGame::play) << Modules.endedRun;
  EXPECT_LT(bar->transform().position().z, -2) << "passed";

  Place("Bar", {0, 2.5f, 30}, {3, 2, 1}, TypeBarrier::normal);
  RunFor(4);
  EXPECT_EQ(Modules.endedRun, "front");
}

// Halfway up the ramp the runner jumps and lands on the roof: a train it landed on.
TEST_F(HeroRunTest, ARampLeadsOntoATrainRoof) {
  Play({{125, "Up"}});
  SceneObject* train = engine.CreateObject("Train");
  train->SetTag("GroundTrain");
  // A ramp 10 long rising to the roof at 3.5, the train's front right behind its top.
  const float angle = std::atan2(3.5f, 10.0f);
  SceneObject* ramp = Place("Ramp", {0, 1.75f - 0.5f * std::cos(angle), 30}, {3, 1, 10.6f}, TypeBarrier::neverFall, train);
  ramp->transform().SetLocalEulerAngles({-glm::degrees(angle), 0, 0});
  Place("Carriage", {0, 1.75f, 35 + 15}, {3, 3.5f, 30}, TypeBarrier::normal, train);
  train->SetParent(ramp->transform().parent());
  RunFor(1.9f);
  EXPECT_GT(Y(), 1) << "up the ramp";
  for (int i = 0; i < 60 && hero->IsFinishJump(); ++i) Frames(1);
  ASSERT_FALSE(hero->IsFinishJump()) << "jumped";
  for (int i = 0; i < 120 && !hero->IsFinishJump(); ++i) Frames(1);
  Frames(20);
  ASSERT_EQ(Modules.statusGame, StatusGame::play) << Modules.endedRun << " on " << Modules.endedBy;
  EXPECT_EQ(hero->typeRunOn, "GroundTrain");
  EXPECT_NEAR(Y(), 3.5f, 0.1f) << "on the roof";
  // Off the train's end the runner drops back onto the track.
  RunFor(4);
  EXPECT_EQ(Modules.statusGame, StatusGame::play);
  EXPECT_NEAR(Y(), 0, 0.1f);
}

// The chaser falls back 7 s after the start; a stumble brings it near, and a second one
// before it falls back again is a capture.
TEST_F(HeroRunTest, TwoStumblesWithinSevenSecondsAreACapture) {
  Play({});
  RunFor(8);
  ASSERT_EQ(Modules.distanceEnemy(), 2);
  Place("Bush", {0, 0.2f, 20}, {3, 0.4f, 1}, TypeBarrier::slowSpeed);
  RunFor(3);
  EXPECT_EQ(Modules.statusGame, StatusGame::play);
  EXPECT_EQ(Modules.distanceEnemy(), 1);
  Place("Bush", {0, 0.2f, 20}, {3, 0.4f, 1}, TypeBarrier::slowSpeed);
  RunFor(3);
  EXPECT_EQ(Modules.statusGame, StatusGame::over);
  EXPECT_EQ(Modules.endedRun, "policeCatch");
  EXPECT_EQ(Modules.distanceEnemy(), 0);
}

}  // namespace
}  // namespace vt::test
