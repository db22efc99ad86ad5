// Obstacles and trains: whether they show on reuse, liveries, rolling, the horn, the passed
// reports and the clearing behind a crash.

#include "engine/render/mesh_renderer.h"
#include "tests/world/piece_fixture.h"
#include "world/barrier_controller.h"
#include "world/item_information.h"

namespace vt::test {
namespace {

// Places obstacles and trains at chosen distances from the runner and checks what CallStart and
// the frames after it do to them. CallStart decides whether a piece shows, starts its alternatives
// if not, and paints the carriages. The frames then roll a train, decide its horn, and hide and
// report what has been passed. The state of the run reaches the pieces through Modules, so a test
// sets it before the call or frame that reads it.
class ObstacleTest : public PieceTest {
 protected:
  // z is the middle of the obstacle, which reaches half its length to either side. CallStart is
  // left to the caller, who may want to set more fields first.
  BarrierController* Obstacle(float z, float length, const std::string& tag = "Barrier", float x = 0) {
    SceneObject* o = Make("Obstacle", {x, 0, z});
    o->SetTag(tag);
    auto* b = o->AddComponent<BarrierController>();
    b->lengthBarrier = length;
    return b;
  }
};

TEST_F(ObstacleTest, ReuseShowsOrHidesByStateRideAndDistance) {
  const float takeOff = Modules.rangeTakeOff;
  // The rows sit on both sides of the limits: with the rocket, length 3 hides and 3.5 shows; in
  // the menu, a moving train hides at 19 past take-off and shows at 21.
  const struct {
    const char* name;
    StatusGame state;
    bool rocket, guide, bag, bonusRoad;
    float length, speedMove, nearEnd;
    bool shown;
  } cases[] = {
      {"play, close", StatusGame::play, false, false, false, false, 4, 0, 5, true},
      {"rocket, 3 long", StatusGame::play, true, false, false, false, 3, 0, 200, false},
      {"rocket, 3.5 long", StatusGame::play, true, false, false, false, 3.5f, 0, 200, true},
      {"menu, train within take-off + 20", StatusGame::menu, false, false, false, false, 4, -0.2f, takeOff + 19, false},
      {"menu, train past take-off + 20", StatusGame::menu, false, false, false, false, 4, -0.2f, takeOff + 21, true},
      {"menu, still at take-off", StatusGame::menu, false, false, false, false, 4, 0, takeOff, false},
      {"bonus transition", StatusGame::bonusEffect, false, false, false, false, 4, 0, 10, false},
      {"bonus road", StatusGame::bonusEffect, false, false, false, true, 4, 0, 10, true},
      {"tutorial", StatusGame::play, false, true, false, false, 4, 0, 200, false},
      {"bag delivery", StatusGame::play, false, false, true, false, 4, 0, 200, false},
      {"over", StatusGame::over, false, false, false, false, 4, 0, 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Modules.statusGame = c.state;
    Modules.useRocket = c.rocket;
    Modules.gameGuide = c.guide ? "YES" : "NO";
    Modules.useTakeBag = c.bag;
    Modules.useBonus = c.bonusRoad;
    // Turns the near end into the middle: a near end of 5 and a length of 4 give z = 7, covering 5
    // to 9.
    BarrierController* b = Obstacle(c.nearEnd + 0.5f * c.length, c.length);
    b->speedMove = c.speedMove;
    b->CallStart();
    EXPECT_EQ(b->gameObject()->activeSelf(), c.shown);
    EXPECT_EQ(b->startNow, c.shown);
  }
}

TEST_F(ObstacleTest, NeverShownObstacleStartsItsAlternativesEveryTime) {
  BarrierController* b = Obstacle(100, 4);
  // With a chance of 0 each reuse has to fall through to the alternatives.
  b->percentShow = 0;
  BarrierController* other = Obstacle(100, 4);
  other->gameObject()->SetActive(false);
  SceneObject* coinRow = Make("CoinRow", {0, 0, 100});
  auto* coin = Make("Coin", {0, 0, 100}, coinRow)->AddComponent<ItemInformation>();
  coin->gameObject()->SetActive(false);
  // One alternative is an obstacle itself, the other a plain parent whose coin sits one level
  // down; both must be started.
  b->objectOther = {other->gameObject(), coinRow};
  // Each round first restores the state before a reuse, so a start left over from the last round
  // cannot pass for a new one.
  for (int reuse = 0; reuse < 20; ++reuse) {
    b->gameObject()->SetActive(true);
    other->gameObject()->SetActive(false);
    coin->gameObject()->SetActive(false);
    b->CallStart();
    ASSERT_FALSE(b->gameObject()->activeSelf());
    ASSERT_TRUE(other->gameObject()->activeSelf());
    ASSERT_TRUE(other->startNow);
    ASSERT_TRUE(coin->gameObject()->activeSelf());
    ASSERT_TRUE(coin->startNow);
  }
}

TEST_F(ObstacleTest, CarriagesTakeOneLiveryInTheirSecondSlotAndAnEmptyListPaintsNothing) {
  auto livery = std::make_shared<Material>();
  livery->color = {0.2f, 0.4f, 0.9f, 1};
  BarrierController* train = Obstacle(100, 20, "GroundTrain");
  std::vector<MeshRenderer*> slots;
  for (int i = 0; i < 2; ++i) {
    SceneObject* carriage = Make("Carriage", {0, 0, 100}, train->gameObject());
    // The slots fill as body, windows, body, windows, so the odd indices are the second slot of
    // each carriage.
    slots.push_back(carriage->AddComponent<MeshRenderer>());
    slots.push_back(Make("Windows", {0, 0, 100}, carriage)->AddComponent<MeshRenderer>());
    train->listMaterials.emplace_back(carriage);
  }
  train->CallStart();
  for (MeshRenderer* r : slots) EXPECT_EQ(r->color, (Color{1, 1, 1, 1}));

  // A single livery in the list makes the pick certain.
  Modules.listMaterTrain = {AssetRef<Material>(livery, "Livery")};
  train->CallStart();
  EXPECT_EQ(slots[0]->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(slots[1]->color, livery->color);
  EXPECT_EQ(slots[3]->color, livery->color);
}

TEST_F(ObstacleTest, TrainRollsOnlyWithinRangeAndPassedObstaclesReportByTag) {
  Modules.speedGameNow = 1;
  BarrierController* near = Obstacle(100, 20, "GroundTrain");
  BarrierController* far = Obstacle(Modules.rangeRunObj + 20, 20, "GroundTrain");
  for (BarrierController* b : {near, far}) {
    b->speedMove = -0.2f;
    b->CallStart();
  }
  Frames(1);
  // speedMove counts per 1/50 s, so -0.2 is 10 units a second towards the runner at game speed 1.
  EXPECT_NEAR(near->transform().position().z, 100 - Time::deltaTime * 0.2f * 50, 1e-3f);
  EXPECT_FLOAT_EQ(far->transform().position().z, Modules.rangeRunObj + 20);

  const struct {
    const char* tag;
    CountedTask task;
  } reports[] = {{"Barrier", kBarrierPassed}, {"MonoTrain", kTrainPassed}, {"GroundTrain", kTrainPassed}};
  // With length 4 and farMoreHide 1, the obstacles below end at -rangeHireBack - 1.01, just 0.01
  // past the hiding distance.
  const float behind = -4 - Modules.rangeHireBack - 1;
  for (const auto& r : reports) {
    SCOPED_TRACE(r.tag);
    const float before = Counted(r.task);
    BarrierController* b = Obstacle(behind + 2 - 0.01f, 4, r.tag);
    b->farMoreHide = 1;
    b->CallStart();
    Frames(1);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(Counted(r.task), before + 1);
  }
  BarrierController* fence = Obstacle(behind, 4, "Untagged");
  fence->CallStart();
  Frames(1);
  EXPECT_FALSE(fence->gameObject()->activeSelf());
  // One barrier and two trains make 3; the untagged fence is hidden without being counted.
  EXPECT_EQ(Counted(kBarrierPassed) + Counted(kTrainPassed), 3);
}

TEST_F(ObstacleTest, HornIsDecidedOnceWhenTheTrainComesWithinReach) {
  for (const float heroX : {0.0f, 10.0f}) {
    SCOPED_TRACE(heroX);
    hero->transform().SetPosition({heroX, 0, 0});
    BarrierController* train = Obstacle(50, 20, "GroundTrain");
    train->listLights = Make("Lights", {0, 0, 50}, train->gameObject());
    train->CallStart();
    EXPECT_FALSE(train->listLights->activeSelf());
    Frames(1);
    // The decision counts as taken in both lanes, even where it leaves the lights off.
    EXPECT_TRUE(train->statusPlay);
    EXPECT_EQ(train->listLights->activeSelf(), heroX == 0);
    // The runner changes lane: the decision stands.
    hero->transform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(train->listLights->activeSelf(), heroX == 0);
  }
}

TEST_F(ObstacleTest, AfterACrashOnlyObstaclesBehindInTheRunnersLaneAreCleared) {
  BarrierController* behindInLane = Obstacle(-5, 4);
  BarrierController* behindBeside = Obstacle(-5, 4, "Barrier", 5);
  // It covers -1 to 3, so the runner at 0 is still inside it and it does not count as behind.
  BarrierController* overlapping = Obstacle(1, 4);
  for (BarrierController* b : {behindInLane, behindBeside, overlapping}) b->CallStart();
  // A reset between the start and the crash must not keep the obstacle from being cleared.
  behindInLane->ResetBarrier();
  Modules.statusGame = StatusGame::over;
  Frames(1);
  EXPECT_FALSE(behindInLane->gameObject()->activeSelf());
  EXPECT_TRUE(behindBeside->gameObject()->activeSelf());
  EXPECT_TRUE(overlapping->gameObject()->activeSelf());
}

}  // namespace
}  // namespace vt::test
