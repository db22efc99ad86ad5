// The runner's contacts on a small hand-built track: how a contact is classified, and what
// landings, side hits, stumbles, crashes and pick-ups do to the run.

#include "core/modules.h"
#include "engine/physics/collider.h"
#include "engine/render/render_components.h"
#include "engine/scene/data_loader.h"
#include "engine/store/preferences.h"
#include "tests/runner/hero_fixture.h"
#include "world/barrier_information.h"
#include "world/item_information.h"
#include "world/move_to_magnet.h"
#include "world/track_queries.h"

#include <gmock/gmock.h>

namespace vt::test {
namespace {

class HeroContactTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Track(15);
    // Past the chaser's first recovery: one stumble is not yet a capture.
    Frames(60 * 8);
    ASSERT_EQ(Modules.distanceEnemy(), 2);
  }
  /// A box at a world position; with a BarrierInformation unless `type` is empty.
  SceneObject* Box(const char* name, Vec3 at, Vec3 size, std::optional<TypeBarrier> type = TypeBarrier::normal) {
    SceneObject* o = engine.CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(size);
    o->AddComponent<BoxCollider>();
    if (type) {
      o->SetTag("Barrier");
      auto* bi = o->AddComponent<BarrierInformation>();
      bi->typeBarrier = *type;
      bi->typeFalling = TypeFalling::front;
    }
    return o;
  }
  /// A long obstacle beside the lanes whose root stands on the track, like a train's.
  SceneObject* Train(const char* name, float x) {
    SceneObject* part = Box("Side", {x, 2, 0}, {2, 4, 30});
    SceneObject* root = engine.CreateObject(name);
    root->SetTag("GroundTrain");
    part->GetComponent<BarrierInformation>()->parentBarrier = root;
    return part;
  }
  /// A contact with `other` at points given in the runner collider's own units (its soles at
  /// y = -0.5, its front at z = 0.5).
  Collision Contact(SceneObject* other, std::vector<Vec3> localPoints) const {
    Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<BoxCollider>();
    for (const Vec3& l : localPoints)
      c.contacts[c.contactCount++].point = hero->myCollider->transform().TransformPoint(l);
    return c;
  }
};

struct ClassCase {
  const char* name;
  Vec3 at, size;
  std::optional<TypeBarrier> type;
  std::vector<Vec3> points;
  TypeCollider expected;
  bool rolling = false;
  bool wallLeft = false, wallRight = false;
  float tiltX = 0;
};

const ClassCase kClassCases[] = {
    {"ground under the feet", {0, -0.5f, 0}, {15, 1, 40}, std::nullopt, {{0, -0.5f, 0}}, TypeCollider::bottom},
    {"plain box head-on", {0, 1, 2}, {2, 2, 1}, std::nullopt, {{0, 0, 0.5f}}, TypeCollider::front},
    {"barrier head-on", {0, 0.75f, 2}, {2, 1.5f, 1}, TypeBarrier::normal, {{0, -0.1f, 0.5f}}, TypeCollider::front},
    {"barrier in the next lane at the left flank", {-5, 0.75f, 0}, {2, 1.5f, 4}, TypeBarrier::normal,
     {{-0.5f, 0, 0}}, TypeCollider::left},
    {"barrier in the next lane at the right flank", {5, 0.75f, 0}, {2, 1.5f, 4}, TypeBarrier::normal,
     {{0.5f, 0, 0}}, TypeCollider::right},
    {"flank contact with a barrier in the lane is head-on", {-1, 0.75f, 2}, {2, 1.5f, 1}, TypeBarrier::normal,
     {{-0.5f, 0, 0.3f}}, TypeCollider::front},
    {"a barrier 1.4 off the lane hit off its centre is glanced", {1.4f, 0.75f, 2}, {2, 1.5f, 1}, TypeBarrier::normal,
     {{0.3f, 0, 0.5f}}, TypeCollider::bottom},
    {"a barrier 1.6 off the lane is beside it", {1.6f, 0.75f, 2}, {2, 1.5f, 1}, TypeBarrier::normal,
     {{0.3f, 0, 0.5f}}, TypeCollider::right},
    {"low contact with a low barrier is from below", {0, 0.25f, 0}, {2, 0.5f, 1}, TypeBarrier::normal,
     {{0, -0.45f, 0.5f}}, TypeCollider::bottom},
    {"low contact far under a tall barrier's top is its face", {0, 1.9f, 2}, {2, 4.2f, 1}, TypeBarrier::normal,
     {{0, -0.45f, 0.5f}}, TypeCollider::front},
    {"knee-high contact standing", {0, 0.75f, 2}, {2, 1.5f, 1}, TypeBarrier::normal, {{0, -0.2f, 0.5f}},
     TypeCollider::front},
    {"knee-high contact rolling is from below", {0, 0.75f, 2}, {2, 1.5f, 1}, TypeBarrier::normal,
     {{0, -0.2f, 0.5f}}, TypeCollider::bottom, true},
    {"a barrier towering over the runner", {0, 4, 2}, {2, 1, 1}, TypeBarrier::normal, {}, TypeCollider::front},
    {"no contact points", {0, 0.75f, 2}, {2, 1.5f, 1}, TypeBarrier::normal, {}, TypeCollider::bottom},
    {"slowing obstacle", {0, 0.2f, 1}, {2, 0.4f, 1}, TypeBarrier::slowSpeed, {{0, -0.45f, 0.5f}},
     TypeCollider::slower},
    {"always-deadly obstacle from below", {0, 0.25f, 0}, {2, 0.5f, 2}, TypeBarrier::alwaysFall, {{0, -0.5f, 0}},
     TypeCollider::front},
    {"left wall head-on", {-8, 2, 2}, {1, 5, 40}, TypeBarrier::normal, {{0, 0, 0.5f}}, TypeCollider::left, false,
     true},
    {"right wall from below", {8, 2, 2}, {1, 5, 40}, TypeBarrier::normal, {{0, -0.5f, 0}}, TypeCollider::right, false,
     false, true},
    {"a centred contact with what is already behind is its top", {0, 0.75f, -1}, {2, 1.5f, 1}, TypeBarrier::normal,
     {{0, 0, 0.5f}}, TypeCollider::bottom},
    {"ramp in the lane", {0, 1, 3}, {2, 0.5f, 8}, TypeBarrier::neverFall, {{0, -0.2f, 0.5f}}, TypeCollider::bottom,
     false, false, false, -20},
    {"tilted part beside the lane met low on the flank is stepped onto", {-5, 0.5f, 0}, {2, 0.5f, 8},
     TypeBarrier::neverFall, {{-0.5f, -0.45f, 0}}, TypeCollider::bottom, false, false, false, -20},
    {"tilted part beside the lane whose flank reaches above a step", {-5, 0.5f, 0}, {2, 0.5f, 8},
     TypeBarrier::neverFall, {{-0.5f, -0.45f, 0}, {-0.5f, 0.3f, 0}}, TypeCollider::left, false, false, false, -20},
    {"tilted part beside the lane met at the body's height", {-5, 1.5f, 0}, {2, 3, 8}, TypeBarrier::neverFall,
     {{-0.5f, 0, 0}}, TypeCollider::left, false, false, false, -20},
};

TEST_F(HeroContactTest, ContactsAreClassifiedByWhereTheyTouchAndWhatTheyTouch) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(c.name);
    if (c.rolling) hero->MoveDown(false);
    SceneObject* o = Box(c.name, c.at, c.size, c.type);
    o->transform().SetLocalEulerAngles({c.tiltX, 0, 0});
    if (auto* bi = o->GetComponent<BarrierInformation>()) {
      bi->isWallLeft = c.wallLeft;
      bi->isWallRight = c.wallRight;
    }
    hero->checkEnterExitCol = nullptr;
    hero->stumbleSide = false;
    EXPECT_EQ(hero->ClassifyContact(Contact(o, c.points)), c.expected);
    EXPECT_EQ(hero->typeCollider, c.expected);
    EXPECT_EQ(hero->checkEnterExitCol.get() == o, c.expected == TypeCollider::bottom) << "what it stands on";
    o->SetActive(false);
    if (c.rolling) Settle();
  }
}

// A hit off the obstacle's centre costs a sideways stumble and one step of the chaser; on a
// hoverboard the same hit stays head-on.
TEST_F(HeroContactTest, AGlancingHitIsASidewaysStumble) {
  SceneObject* o = Box("Crate", {1.4f, 0.75f, 2}, {2, 1.5f, 1});
  hero->ClassifyContact(Contact(o, {{0.3f, 0, 0.5f}}));
  EXPECT_TRUE(hero->stumbleSide);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::seeSideLeft) << "the obstacle is on the right: the runner leans left";
  EXPECT_EQ(Modules.distanceEnemy(), 1);
  EXPECT_EQ(Modules.speedAddMoreUse, 0) << "the run stops for the stumble";
  // It goes on once the stumble's clip is over; the stumble itself lasts until the runner
  // steps aside.
  Frames(40);
  EXPECT_EQ(Modules.speedAddMoreUse, 1);
  EXPECT_TRUE(hero->stumbleSide);
  hero->MoveLeft(true);
  Settle();
  EXPECT_FALSE(hero->stumbleSide);
  EXPECT_EQ(Modules.speedAddMoreUse, 1);

  Modules.useSkis = true;
  EXPECT_EQ(hero->ClassifyContact(Contact(o, {{0.3f, 0, 0.5f}})), TypeCollider::right) << "now a lane away";
  o->transform().SetPosition({-3.6f, 0.75f, 2});
  EXPECT_EQ(hero->ClassifyContact(Contact(o, {{0.3f, 0, 0.5f}})), TypeCollider::front);
  EXPECT_FALSE(hero->stumbleSide);
}

struct ChaseCase {
  const char* name;
  float firstAt;   // seconds after the start
  float secondAt;  // 0: no second stumble
  bool caught;
};

// The chaser starts near and falls back 7 s after the start and after each stumble.
TEST_F(HeroTest, TwoStumblesWithinTheChasersRecoveryAreACapture) {
  Track(15);
  const ChaseCase cases[] = {
      {"a stumble in the first seconds", 3, 0, true},
      {"a stumble after the chaser fell back", 8, 0, false},
      {"a second stumble 6 s after the first", 8, 14, true},
      {"a second stumble 8 s after the first", 8, 16, false},
  };
  for (const ChaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Modules.ResetGame();
    Modules.statusGame = StatusGame::play;
    hero->ReStart(0);
    const double start = Time::time;
    const auto until = [&](float at) {
      while (Time::time - start < at) Frames(1);
    };
    until(c.firstAt);
    hero->ColliderObjectSlowSpeed(0);
    if (c.secondAt > 0) {
      EXPECT_EQ(Modules.statusGame, StatusGame::play);
      until(c.secondAt);
      hero->ColliderObjectSlowSpeed(0);
    }
    EXPECT_EQ(Modules.statusGame == StatusGame::over, c.caught);
    if (c.caught) {
      EXPECT_EQ(Modules.endedRun, "policeCatch");
      EXPECT_EQ(Modules.distanceEnemy(), 0);
      EXPECT_EQ(hero->statusHero, StatusHero::fallC);
    }
  }
}

TEST_F(HeroContactTest, OnTheBoatTheChaserNeverComesNearAndACaptureThrowsTheRunnerBack) {
  Modules.useBoat = true;
  hero->ColliderObjectSlowSpeed(0);
  hero->ColliderObjectSlowSpeed(0);
  EXPECT_EQ(Modules.distanceEnemy(), 2);
  EXPECT_EQ(Modules.statusGame, StatusGame::play);
  hero->ColliderWithBarrier(TypeFalling::policeCatch);
  EXPECT_EQ(Modules.endedRun, "backScene");
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
}

// A crash is handled once: later contacts and the bounce that still runs change nothing.
TEST_F(HeroContactTest, ACrashIsHandledOnce) {
  SceneObject* wall = Box("Wall", {0, 1.5f, 2}, {3, 3, 1});
  hero->OnCollisionEnter(Contact(wall, {{0, 0, 0.5f}}));
  ASSERT_EQ(Modules.statusGame, StatusGame::over);
  EXPECT_EQ(Modules.endedRun, "front");
  EXPECT_EQ(Modules.endedBy, "Wall");
  EXPECT_EQ(hero->statusHero, StatusHero::fallA);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieFront);
  const int coinsBefore = Modules.totalCoin;
  Modules.coinPlayer = 7;
  hero->ColliderWithBarrier(TypeFalling::policeCatch);
  hero->OnCollisionEnter(Contact(wall, {{0, 0, 0.5f}}));
  EXPECT_EQ(Modules.endedRun, "front");
  EXPECT_EQ(hero->statusHero, StatusHero::fallA);
  // The run is handed over once: without a continue dialog it ends and banks the run's coins
  // (and the first-run bonus).
  Frames(2);
  EXPECT_EQ(Modules.totalCoin, coinsBefore + 7 + 5000);
  EXPECT_EQ(Modules.bonusFirst, 1);
  Frames(200);
  EXPECT_EQ(Modules.totalCoin, coinsBefore + 7 + 5000);
}

// A face of the track itself too high to step onto stops the run like a barrier; scenery
// without a BarrierInformation is only touched.
TEST_F(HeroContactTest, AFaceOfTheTrackTooHighToStepOntoStopsTheRun) {
  SceneObject* post = Box("Post", {0, 1.5f, 2}, {1, 3, 1}, std::nullopt);
  hero->OnCollisionEnter(Contact(post, {{0, 0, 0.5f}}));
  EXPECT_EQ(Modules.statusGame, StatusGame::play);
  SceneObject* deck = Box("Deck", {0, 1.5f, 10}, {4.6f, 3, 18}, std::nullopt);
  deck->SetLayer(Layers::NameToLayer("MCG-Terrain"));
  hero->OnCollisionEnter(Contact(deck, {{0, 0, 0.5f}}));
  EXPECT_EQ(Modules.endedRun, "front");
  EXPECT_EQ(Modules.endedBy, "Deck");
}

// With a continue dialog the crash's fall plays out first: longer the further it throws.
TEST_F(HeroTest, TheContinueDialogOpensWhenTheFallIsOver) {
  Track(15);
  const std::pair<TypeFalling, float> cases[] = {
      {TypeFalling::front, 1}, {TypeFalling::back, 1}, {TypeFalling::backScene, 2}, {TypeFalling::policeCatch, 3}};
  SceneObject* box = engine.CreateObject("SaveMe");
  Modules.mesSaveMeBox = box;
  for (const auto& [kind, delay] : cases) {
    SCOPED_TRACE(static_cast<int>(kind));
    Modules.statusGame = StatusGame::play;
    hero->ReStart(0);
    box->SetActive(false);
    hero->ColliderWithBarrier(kind);
    const double crashedAt = Time::time;
    while (Time::time - crashedAt < delay - 0.05) Frames(1);
    EXPECT_FALSE(box->activeSelf());
    Frames(6);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(Modules.statusGame, StatusGame::over) << "waits for the player";
  }
}

// On a hoverboard a head-on hit costs the board and the run goes on; a wall that supports it is
// ridden along instead of bounced off.
TEST_F(HeroContactTest, OnAHoverboardAHitCostsTheBoardAndAWallIsRidden) {
  Modules.useSkis = true;
  SceneObject* crate = Box("Crate", {0, 0.75f, 2}, {2, 1.5f, 1});
  hero->OnCollisionEnter(Contact(crate, {{0, -0.1f, 0.5f}}));
  EXPECT_FALSE(Modules.useSkis);
  EXPECT_EQ(Modules.statusGame, StatusGame::play);

  Modules.useSkis = true;
  SceneObject* wall = Box("Wall", {-8, 2, 0}, {1, 5, 40});
  auto* bi = wall->GetComponent<BarrierInformation>();
  bi->isWallLeft = true;
  bi->supportSkis = true;
  hero->OnCollisionEnter(Contact(wall, {{-0.5f, 0, 0}}));
  EXPECT_EQ(hero->handleJumpSkisWall, 1);
  EXPECT_FALSE(hero->mesStartBack) << "no bounce";
  EXPECT_FALSE(hero->doneJumpHero) << "up the wall";
  EXPECT_EQ(Modules.distanceEnemy(), 2);
  // At the top of the jump the ride along the wall ends back in the runner's lane.
  for (int i = 0; i < 120 && hero->handleJumpSkisWall != 0; ++i) Frames(1);
  EXPECT_EQ(hero->handleJumpSkisWall, 0);
  EXPECT_TRUE(hero->doneBackHero);
  Settle();
  EXPECT_TRUE(hero->IsFinishJump());
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

// Thrown back by a crash, the runner's fall ends on the cracked screen.
TEST_F(HeroContactTest, AThrowBackEndsOnTheCrackedScreen) {
  SceneObject* crack = engine.CreateObject("Crack");
  crack->SetActive(false);
  Modules.panelCrackGlass = crack;
  hero->ColliderWithBarrier(TypeFalling::backScene);
  Frames(10);
  EXPECT_FALSE(crack->activeSelf()) << "the fall still plays";
  Frames(40);
  EXPECT_TRUE(crack->activeSelf());
}

// A second side hit while bouncing off the first is fatal, and so is an obstacle in the way
// back.
TEST_F(HeroContactTest, SideHitsBounceBackAndASecondOneKills) {
  SceneObject* right = Train("RightTrain", 5);
  hero->MoveRight(true);
  Frames(3);
  const float hitAt = X();
  ASSERT_GT(hitAt, 0.5f);
  hero->OnCollisionEnter(Contact(right, {{0.5f, 0, 0}}));
  EXPECT_EQ(hero->typeCollider, TypeCollider::right);
  EXPECT_TRUE(hero->mesStartBack);
  EXPECT_FALSE(hero->mesStartMove) << "the lane change is abandoned";
  EXPECT_EQ(Modules.distanceEnemy(), 1);
  EXPECT_EQ(Modules.speedAddMoreUse, 0);
  for (int i = 0; i < 300 && hero->mesStartBack; ++i) Frames(1);
  EXPECT_FALSE(hero->mesStartBack);
  EXPECT_FLOAT_EQ(X(), 0) << "back in its lane";
  EXPECT_EQ(hero->numberLaneNew, 0);
  EXPECT_EQ(Modules.speedAddMoreUse, 1);
  EXPECT_EQ(Modules.statusGame, StatusGame::play);

  Frames(60 * 8);
  hero->MoveRight(true);
  Frames(3);
  hero->OnCollisionEnter(Contact(right, {{0.5f, 0, 0}}));
  SceneObject* left = Train("LeftTrain", -5);
  hero->OnCollisionEnter(Contact(left, {{-0.5f, 0, 0}}));
  EXPECT_EQ(Modules.endedRun, "backScene");
  EXPECT_EQ(Modules.endedBy, "LeftTrain");
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
}

TEST_F(HeroContactTest, BouncingBackIntoAnObstacleKills) {
  SceneObject* right = Train("RightTrain", 5);
  // A post on the way back to the runner's lane.
  SceneObject* behind = Box("Post", {0.3f, 1, 0}, {0.2f, 0.2f, 0.2f}, std::nullopt);
  behind->GetComponent<BoxCollider>()->SetIsTrigger(true);
  behind->SetLayer(Layers::NameToLayer("MCG-Barrier"));
  hero->MoveRight(true);
  Frames(3);
  hero->OnCollisionEnter(Contact(right, {{0.5f, 0, 0}}));
  behind->transform().SetLocalScale({0.2f, 4, 0.2f});
  for (int i = 0; i < 300 && Modules.statusGame == StatusGame::play; ++i) Frames(1);
  EXPECT_EQ(Modules.endedRun, "backScene");
  EXPECT_EQ(Modules.endedBy, "Post");
}

// Landing on a small obstacle trips the runner but costs nothing; a train roof is named; plain
// ground and a part without its root are plain ground.
TEST_F(HeroContactTest, LandingsNameWhatTheRunnerLandedOn) {
  struct Case {
    const char* name;
    const char* rootTag;  // null: plain ground
    bool rootMissing;
    const char* runOn;
    bool stumble;
  };
  const Case cases[] = {
      {"small obstacle", "Barrier", false, "Barrier", true},
      {"train roof", "GroundTrain", false, "GroundTrain", false},
      {"monorail roof", "MonoTrain", false, "MonoTrain", false},
      {"plain ground", nullptr, false, "Null", false},
      {"a part whose root is gone", "Barrier", true, "Null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = Box(c.name, {0, -0.5f, 0}, {2, 1, 2}, c.rootTag ? std::optional(TypeBarrier::normal) : std::nullopt);
    if (c.rootTag) {
      SceneObject* root = engine.CreateObject("Root");
      root->SetTag(c.rootTag);
      o->GetComponent<BarrierInformation>()->parentBarrier = root;
      if (c.rootMissing) engine.DestroyImmediate(root);
    }
    hero->stumbleSlow = false;
    hero->checkFalling = true;
    hero->oldCol = nullptr;
    hero->OnCollisionEnter(Contact(o, {{0, -0.5f, 0}}));
    EXPECT_FALSE(hero->checkFalling) << "landed";
    EXPECT_EQ(hero->typeRunOn, c.runOn);
    EXPECT_EQ(hero->stumbleSlow, c.stumble);
    EXPECT_EQ(Modules.distanceEnemy(), 2);
    EXPECT_EQ(Modules.speedAddMoreUse, 1);
    o->SetActive(false);
  }
}

// A slowing obstacle halves the run until the stumble clip ends; without stumble clips the
// runner stumbles all the same.
TEST_F(HeroContactTest, ASlowingObstacleHalvesTheRunUntilTheStumbleEnds) {
  for (const bool clips : {true, false}) {
    SCOPED_TRACE(clips ? "with clips" : "without stumble clips");
    if (!clips) hero->aniStumble.clear();
    Frames(60 * 8);
    SceneObject* bush = Box("Bush", {0, 0.2f, 1}, {2, 0.4f, 1}, TypeBarrier::slowSpeed);
    hero->OnCollisionEnter(Contact(bush, {{0, -0.45f, 0.5f}}));
    EXPECT_TRUE(hero->stumbleSlow);
    EXPECT_EQ(Modules.distanceEnemy(), 1);
    if (clips) {
      EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::stumble);
      EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 0.5f);
      Frames(40);
      EXPECT_FALSE(hero->stumbleSlow);
      EXPECT_EQ(Modules.speedAddMoreUse, 1);
    }
    bush->SetActive(false);
  }
}

TEST_F(HeroContactTest, RunningOffAnEdgeStartsAFall) {
  SceneObject* roof = Box("Roof", {0, 3.5f, 0}, {3, 1, 3});
  hero->transform().SetPosition({0, 4, 0});
  hero->OnCollisionEnter(Contact(roof, {{0, -0.5f, 0}}));
  ASSERT_EQ(hero->checkEnterExitCol.get(), roof);
  roof->transform().SetPosition({0, 3.5f, -30});
  hero->transform().SetPosition({0, 12, 0});
  hero->OnCollisionExit(Contact(roof, {}));
  EXPECT_TRUE(hero->checkFalling);
  EXPECT_EQ(hero->statusHero, StatusHero::fall);
}

// The ground the track stands on is plain ground or an obstacle part marked as solid ground;
// an obstacle part on the ground's layer is looked through.
TEST_F(HeroContactTest, TheGroundUnderTheRunnersSpotIsTheTracksOwn) {
  struct Case {
    const char* name;
    std::optional<TypeBarrier> barrier;
    bool solid;
    const char* tag;
    float ground;
  };
  const Case cases[] = {
      {"plain ground", std::nullopt, false, "", 3},
      {"an obstacle part", TypeBarrier::normal, false, "", 0},
      {"a part that is solid ground", TypeBarrier::normal, true, "", 3},
      {"water", std::nullopt, false, "WaterSurface", 3 + 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = Box(c.name, {0, 2.5f, 0}, {4, 1, 4}, c.barrier);
    o->SetLayer(Layers::NameToLayer("MCG-Terrain"));
    o->SetTag(c.tag);
    if (auto* bi = o->GetComponent<BarrierInformation>()) bi->neverDestroy = c.solid;
    EXPECT_NEAR(GroundNear(10), c.ground, 1e-3f);
    o->SetActive(false);
  }
}

// Coins pay what one coin is worth now; a key is the player's at once; a coin whose model is
// already hidden was taken before, and one the magnet pulls is the magnet's to collect.
TEST_F(HeroContactTest, PickUpsPayCoinsAndKeys) {
  enum class Coin { plain, modelHidden, pulled };
  const auto item = [&](TypeItems kind, Coin state = Coin::plain) {
    SceneObject* o = engine.CreateObject("Item");
    o->transform().SetPosition({0, 1, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    o->AddComponent<ItemInformation>()->typeItem = kind;
    engine.CreateObject("Model", o)->SetActive(state != Coin::modelHidden);
    if (state == Coin::pulled) MoveToMagnet::Pull(o, hero->gameObject(), kMagnetPullSpeed, 0.1f);
    hero->OnTriggerEnter(*box);
    return o;
  };
  Modules.buyDoubleCoins = 2;
  SceneObject* coin = item(TypeItems::coin);
  EXPECT_EQ(Modules.coinPlayer, 2);
  EXPECT_FALSE(coin->activeSelf());
  item(TypeItems::coin, Coin::modelHidden);
  item(TypeItems::coin, Coin::pulled);
  EXPECT_EQ(Modules.coinPlayer, 2);
  const int keys = Modules.totalKey;
  item(TypeItems::key);
  EXPECT_EQ(Modules.totalKey, keys + 1);
  Modules.totalKey = 0;
  Modules.LoadDataSave();
  EXPECT_EQ(Modules.totalKey, keys + 1) << "saved";
}

// The track's walls stand as high as a plain jump: the runner's highest jump, off a train roof
// with the sneakers, still never comes down on a wall's top (it would run on along it and off
// the end of its lane).
TEST_F(HeroTest, NoJumpComesDownOnATrackWallsTop) {
  RegisterRenderComponents();
  LoadReport report;
  const auto top = [&](const Json& node, const char* part) {
    SceneObject* o = BuildObject(node, nullptr, report, "test");
    SceneObject* box = o && *part ? o->FindChild(part) : o;
    const Collider* c = box ? box->GetComponent<Collider>() : nullptr;
    return c ? c->bounds().max.y : 0.0f;
  };
  const float wall = top(Json{{"prefab", "world/track_wall"}, {"position", {11, 2.5, 0}}, {"scale", {6, 5, 1}}}, "");
  const float roof = top(Json{{"prefab", "obstacles/train_ramp_1"}}, "Roof");
  const Json* runner = PrefabLibrary::Get("runner/hero_001", report);
  float jump = 0;
  if (runner)
    for (const Json& c : runner->value("components", Json::array()))
      jump = std::max(jump, c.value("jumpPowerHeight", 0.0f));
  EXPECT_THAT(report.errors, ::testing::IsEmpty());
  ASSERT_GT(roof, 4);
  ASSERT_GT(jump, 5);
  EXPECT_GT(wall, roof + jump);
}

}  // namespace
}  // namespace vt::test
