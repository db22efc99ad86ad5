// The four flights on a run: the take-off from a pick-up on the track, the stay at flight
// height while the bar runs, the landing, one flight taken over by another, the trampoline's
// set speed, and a magnet in the air.

#include "tests/runner/power_up_fixture.h"

namespace vt::test {
namespace {

// Both predicates read the runner's own state, so the tests can hand them to RunUntil and wait on
// real frames instead of guessing how long a climb or a descent takes.
class FlightTest : public PowerUpTest {
 protected:
  // Height alone is not enough: the climb flag must still be set. The 0.01 margin means a
  // jetpack's 20 counts as reached from 19.99.
  bool AtTop() const { return hero->mesStartJump && Y() >= hero->maxHeightJump - 0.01f; }
  float ColliderWidth() const { return hero->myCollider->transform().localScale().x; }
  // A finished jump could also have ended on something raised, so the height must be under 0.1 as
  // well.
  bool OnGround() const { return hero->IsFinishJump() && Y() < 0.1f; }
};

TEST_F(FlightTest, AJetpackPickedUpFliesWhileItsBarRunsAndLandsAfter) {
  Play({});
  PickUp(TypeItems::jetpack, 25);
  ASSERT_TRUE(RunUntil([] { return Modules.useRocket; }, 5));
  EXPECT_TRUE(Worn("Rocket"));
  EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 2);
  EXPECT_FLOAT_EQ(ColliderWidth(), 2 * hero->originScaleX);
  EXPECT_TRUE(SpeedLinesOn());
  // Level 2 is the chaser out of sight.
  EXPECT_EQ(Modules.distanceEnemy(), 2);
  ASSERT_TRUE(RunUntil([&] { return AtTop(); }, 6));
  EXPECT_NEAR(Y(), 20, 0.01f);
  RunFor(2);
  EXPECT_TRUE(Modules.useRocket) << "held at height while the bar runs";
  EXPECT_NEAR(Y(), 20, 0.01f);
  // Filling the elapsed time up to the total lets the bar run out by itself, so the normal expiry
  // is tested and not a forced removal.
  Bar(TypeItems::jetpack)->runTimeCool = Bar(TypeItems::jetpack)->totalTime;
  ASSERT_TRUE(RunUntil([] { return !Modules.useRocket; }, 2));
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallRocket);
  ASSERT_TRUE(RunUntil([&] { return OnGround(); }, 6));
  // If the descent ended in a crash, the failure prints what ended the run.
  EXPECT_EQ(Modules.statusGame, StatusGame::play) << Modules.endedRun;
  EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 1);
  EXPECT_FLOAT_EQ(ColliderWidth(), hero->originScaleX);
  EXPECT_FALSE(Worn("Rocket"));
  EXPECT_FALSE(SpeedLinesOn());
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

// A flight taken during another climbs with its own height, speed and sound: the jump picks the
// kind by the flags, so the old flight's flag is cleared before it.
TEST_F(FlightTest, AFlightTakenDuringAnotherClimbsAsItselfWithoutTheFirstOnesFall) {
  // Height and speed belong to the second flight. The rows cover a change to a lower flight (20 to
  // 16, 20 to 18) and one to a higher (16 to 20). The member pointers let one loop body check a
  // different pair of flags per row.
  const struct {
    TypeItems first;
    const char* firstModel;
    TypeItems second;
    const char* secondModel;
    float height, speed;
    bool ModulesClass::*firstFlag;
    bool ModulesClass::*secondFlag;
  } cases[] = {
      {TypeItems::jetpack, "Rocket", TypeItems::hoverbike, "Cable", 16, 5, &ModulesClass::useRocket, &ModulesClass::useCable},
      {TypeItems::jetpack, "Rocket", TypeItems::jetball, "JetBall", 18, 6, &ModulesClass::useRocket, &ModulesClass::useJetBall},
      {TypeItems::hoverbike, "Cable", TypeItems::jetpack, "Rocket", 20, 7, &ModulesClass::useCable, &ModulesClass::useRocket},
  };
  Play({});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ItemKindName(c.first)) + " then " + ItemKindName(c.second));
    Take(c.first);
    ASSERT_TRUE(RunUntil([&] { return AtTop(); }, 6));
    Take(c.second);
    EXPECT_FLOAT_EQ(hero->maxHeightJump, c.height);
    // The table holds the base speed; the hoverbike's 5 is expected as 5 times numSpeedAct.
    EXPECT_FLOAT_EQ(hero->speedJump, c.speed * hero->numSpeedAct);
    EXPECT_FALSE(Modules.*c.firstFlag);
    EXPECT_TRUE(Modules.*c.secondFlag);
    EXPECT_NE(hero->mesAniRunNow, TypeAniRun::fallRocket);
    EXPECT_NE(hero->mesAniRunNow, TypeAniRun::fallCable);
    // The old bar closes over some frames. Waiting here would expose a late expiry that ended the
    // new flight too.
    Frames(30);
    EXPECT_EQ(Bar(c.first), nullptr) << "its bar closed";
    EXPECT_TRUE(Modules.*c.secondFlag) << "and its expiry ended nothing";
    EXPECT_FALSE(Worn(c.firstModel));
    EXPECT_TRUE(Worn(c.secondModel));
    // A lower flight stays where it is: a climb never moves the runner down.
    ASSERT_TRUE(RunUntil([&] { return AtTop() || (hero->mesStartJump && Y() > c.height); }, 6));
    // Only a lower bound fits all rows: a hoverbike taken at the jetpack's 20 stays above its own
    // 16, while a jetpack taken at 16 has to climb to 20.
    EXPECT_GE(Y(), c.height - 0.01f);
    // The rows share one run, so this flight must end and the runner must land before the next row
    // starts.
    Bar(c.second)->RemovePanel(false);
    ASSERT_TRUE(RunUntil([&] { return OnGround(); }, 8));
  }
}

TEST_F(FlightTest, AMagnetDuringAJetpackPlaysTheMagnetJetpackClipUntilItEnds) {
  Play({});
  Take(TypeItems::jetpack);
  Take(TypeItems::magnet);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocketMagnet);
  EXPECT_TRUE(hero->aniHero->IsPlaying("rocketMagnet"));
  // The expected speed is a quarter of numSpeedAni plus the extra, capped at maxSpeedAni. With 1
  // and 0 that gives 0.25, if the cap is not lower.
  const float clipSpeed = std::min(hero->numSpeedAni * 0.25f + Modules.moreSpeedAni, Modules.maxSpeedAni);
  EXPECT_FLOAT_EQ((*hero->aniHero)["rocketMagnet"]->speed, clipSpeed);
  Bar(TypeItems::magnet)->RemovePanel(true);
  // The clip is checked after two frames, once the run has moved on from the magnet's end.
  Frames(2);
  EXPECT_FALSE(Modules.useMagnet);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocket);
  EXPECT_TRUE(hero->aniHero->IsPlaying("rocket"));
  EXPECT_TRUE(Modules.useRocket);
}

TEST_F(FlightTest, ATrampolineRunsAtItsSetSpeedAloneAndAtTheSavedSpeedDuringAJetpack) {
  Play({});
  RunFor(1);
  // Starting above the trampoline's 1.2 shows that it sets the speed, even downwards, and does not
  // merely raise it.
  Modules.speedGame = 1.5f;
  PickUp(TypeItems::trampoline, 20);
  ASSERT_TRUE(RunUntil([] { return Modules.useJumper; }, 5));
  EXPECT_FLOAT_EQ(Modules.speedGame, 1.2f) << "alone: the set speed, though the run was faster";
  EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 1);
  ASSERT_TRUE(RunUntil([&] { return OnGround(); }, 8));
  EXPECT_FALSE(Modules.useJumper);
  EXPECT_NEAR(Modules.speedGame, 1.5f, 0.01f) << "the saved speed back";

  Take(TypeItems::jetpack);
  ASSERT_TRUE(RunUntil([&] { return AtTop(); }, 6));
  // Read before the trampoline is taken, as this is the speed expected both during the jump and
  // after the landing.
  const float run = Modules.speedGame;
  Take(TypeItems::trampoline);
  EXPECT_TRUE(Modules.useJumper);
  EXPECT_FALSE(Modules.useRocket);
  EXPECT_FLOAT_EQ(Modules.speedGame, run) << "the jetpack's end gave back what the trampoline saved";
  EXPECT_FLOAT_EQ(ColliderWidth(), hero->originScaleX);
  // The collider is back to its width at once, but the model is checked a frame later.
  Frames(1);
  EXPECT_FALSE(Worn("Rocket"));
  ASSERT_TRUE(RunUntil([&] { return OnGround(); }, 10));
  EXPECT_NEAR(Modules.speedGame, run, 0.01f);
}

// A trampoline's saved speed is given back once: a later flight must not return to it.
TEST_F(FlightTest, AFlightAfterATrampolineKeepsTheSpeedTheRunHasThen) {
  Play({});
  Take(TypeItems::trampoline);
  ASSERT_TRUE(RunUntil([&] { return !Modules.useJumper && OnGround(); }, 10));
  // After the landing -1 stands for no saved speed.
  EXPECT_EQ(hero->oldSpeedRun, -1);
  // This differs from the trampoline's 1.2, and setting it after the landing makes a leftover
  // saved speed show up at take-off or landing.
  Modules.speedGame = 1.4f;
  Take(TypeItems::jetpack);
  EXPECT_FLOAT_EQ(Modules.speedGame, 1.4f);
  Bar(TypeItems::jetpack)->RemovePanel(false);
  ASSERT_TRUE(RunUntil([&] { return OnGround(); }, 10));
  EXPECT_NEAR(Modules.speedGame, 1.4f, 0.01f);
}

}  // namespace
}  // namespace vt::test
