// Coin magnets: what they pull, the pulled coin's flight and its collection.

#include "engine/physics/collider.h"
#include "tests/world/piece_fixture.h"
#include "world/item_information.h"
#include "world/magnet_controller.h"
#include "world/move_to_magnet.h"

namespace vt::test {
namespace {

// Sets coins and magnets around the runner of the piece fixture, steps frames, and reads the
// result from the shared counters and from the coins themselves. A pull takes a coin off its chunk
// and switches its collider off for the flight. However the flight ends, the coin is hidden and
// handed back to its chunk, so that the chunk can show it again. Only an arrival adds to
// Modules.coinPlayer.
class MagnetTest : public PieceTest {
 protected:
  ItemInformation* Coin(const Vec3& at, SceneObject* parent, bool popped = true) {
    SceneObject* o = Make("Coin", at, parent);
    Make("Model", at, o);
    Physics::CreateBox(o, {.isTrigger = true});
    auto* coin = o->AddComponent<ItemInformation>();
    coin->CallStart();
    // The model's active state is what marks a coin as popped in here. It is switched on after
    // CallStart, so the start cannot undo it.
    if (popped) o->transform().children().front()->SetActive(true);
    return coin;
  }
  MagnetController* Magnet(TypeMagnet type, SceneObject* on) {
    auto* m = Make("Magnet", on->transform().position(), on)->AddComponent<MagnetController>();
    m->typeMagnet = type;
    return m;
  }
};

TEST_F(MagnetTest, ARowPulledInCountsOnceAndUnpoppedCoinsStay) {
  SceneObject* chunk = Make("Chunk", {});
  std::vector<ItemInformation*> row;
  for (int i = 1; i <= 4; ++i) row.push_back(Coin({0, 0.5f, 2.0f * static_cast<float>(i)}, chunk));
  // Behind the runner it never pops in.
  ItemInformation* hidden = Coin({0, 0.5f, -3}, chunk, false);
  Magnet(TypeMagnet::magnet, hero);
  Frames(60);
  EXPECT_EQ(Modules.coinPlayer, 4);
  // A pull by the magnet counts for both tasks, and exact totals would show a coin counted twice.
  EXPECT_EQ(Counted(kCoinMagnetOnly), 4);
  EXPECT_EQ(Counted(kCoinCollected), 4);
  for (ItemInformation* coin : row) {
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(coin->gameObject()->parent(), chunk);
    EXPECT_TRUE(coin->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(MoveToMagnet::IsPulling(*coin->gameObject()));
  }
  EXPECT_TRUE(hidden->gameObject()->activeSelf());
  // Shown again with its chunk, a coin is pulled again and counts again.
  row[0]->gameObject()->SetActive(true);
  Frames(30);
  EXPECT_EQ(Modules.coinPlayer, 5);
}

TEST_F(MagnetTest, APulledCoinArrivesAtAnyFrameRateWithoutCircling) {
  // The steps include 0.25 s, where the limit below leaves a single frame for the whole flight; at
  // 1/24 s it leaves six.
  for (const double dt : {1.0 / 144, 1.0 / 60, 1.0 / 24, 0.25}) {
    SCOPED_TRACE(dt);
    Modules.coinPlayer = 0;
    SceneObject* chunk = Make("Chunk", {});
    ItemInformation* coin = Coin({3, 0.5f, 9.5f}, chunk);
    MoveToMagnet::Pull(coin->gameObject(), hero, kMagnetPullSpeed, 0.1f);
    EXPECT_EQ(coin->gameObject()->parent(), nullptr);
    EXPECT_FALSE(coin->GetComponent<Collider>()->enabled());
    // 10 units at the default speed take under a quarter second.
    double t = 0;
    // The bound of one second turns a coin that circles its target into a failed check instead of
    // an endless loop.
    while (coin->gameObject()->activeSelf() && t < 1) {
      Frames(1, dt);
      t += dt;
    }
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_LE(t, 0.25 + 1e-9);
    EXPECT_EQ(Modules.coinPlayer, 1);
  }
}

TEST_F(MagnetTest, ShoesAndBoardPullOnlyCoinsPassedOverInTheLaneAndGiveWayToTheMagnet) {
  hero->transform().SetPosition({0, 1, 0});
  SceneObject* chunk = Make("Chunk", {});
  ItemInformation* passed = Coin({0.3f, 0.5f, -1}, chunk);
  ItemInformation* ahead = Coin({0, 0.5f, 3}, chunk);
  ItemInformation* beside = Coin({5, 0.5f, -1}, chunk);
  ItemInformation* above = Coin({0, 3, -1}, chunk);
  MagnetController* board = Magnet(TypeMagnet::hoverboard, hero);
  // While usePower is set the board pulls nothing, not even the coin it would otherwise take.
  Modules.usePower = true;
  Frames(10);
  EXPECT_EQ(Modules.coinPlayer, 0);
  Modules.usePower = false;
  Frames(30);
  EXPECT_FALSE(passed->gameObject()->activeSelf());
  for (ItemInformation* kept : {ahead, beside, above}) EXPECT_TRUE(kept->gameObject()->activeSelf());
  EXPECT_EQ(Modules.coinPlayer, 1);
  // The test sets no speed, so the board has to come with this one by itself.
  EXPECT_EQ(board->speedMove, kMagnetPullSpeed);
}

TEST_F(MagnetTest, ACoinWhoseTargetGoesOrWhoseRunEndsIsPutBack) {
  SceneObject* chunk = Make("Chunk", {});
  SceneObject* magnet = Make("Magnet", {0, 0, 0});
  ItemInformation* orphan = Coin({0, 0.5f, 8}, chunk);
  ItemInformation* crashed = Coin({1, 0.5f, 8}, chunk);
  // At speed 1 a coin 8 units away is still in flight after one frame, so both pulls are cut short
  // in mid-air.
  MoveToMagnet::Pull(orphan->gameObject(), magnet, 1, 0.1f);
  MoveToMagnet::Pull(crashed->gameObject(), hero, 1, 0.1f);
  Frames(1);
  engine.Destroy(magnet);
  Modules.statusGame = StatusGame::over;
  Frames(2);
  for (ItemInformation* coin : {orphan, crashed}) {
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(coin->gameObject()->parent(), chunk);
    EXPECT_FALSE(coin->startNow);
  }
  EXPECT_EQ(Modules.coinPlayer, 0);
}

}  // namespace
}  // namespace vt::test
