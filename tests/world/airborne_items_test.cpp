// The airborne stream of a high ride: coin runs, their lane changes, the items beside them,
// the clearing when the ride ends and the pooled pick-up effects.

#include "engine/render/particle_system.h"
#include "tests/world/piece_fixture.h"
#include "world/high_items_controller.h"
#include "world/item_information.h"
#include "world/play_particle.h"

#include <algorithm>

namespace vt::test {
namespace {

// Tests call FixedUpdate on a HighItemsController directly, with no engine frames between, so each
// spawn can be checked on its own. The fixture fills the coin pool, a test sets a ride flag on
// Modules and the lane on the stream, and Step then alternates world movement with one physics
// step. Results are read back from the pooled objects themselves: which are active, and where they
// stand.
class AirborneTest : public PieceTest {
 protected:
  void SetUp() override {
    PieceTest::SetUp();
    SceneObject* pool = Make("PoolOthers", {});
    stream = pool->AddComponent<HighItemsController>();
    for (int i = 0; i < 12; ++i) stream->listCoins.emplace_back(Pooled(TypeItems::coin));
  }
  // Parents the object to the stream's own object, so `stream` must be assigned before the first
  // call. It is handed over inactive, which is how the pool marks a member as free to spawn.
  SceneObject* Pooled(TypeItems kind) {
    SceneObject* o = Make(std::string("Airborne") + std::to_string(static_cast<int>(kind)), {}, stream->gameObject());
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = kind;
    item->heightItem = true;
    o->SetActive(false);
    return o;
  }
  /// One physics step of the stream after the world has carried everything one coin spacing on.
  void Step() {
    // Only active objects are carried. The move comes before the physics step, because a new coin
    // appears only once the last one is a full spacing from the spawn point.
    for (const auto* list : {&stream->listCoins, &stream->listItems})
      for (const Ref<SceneObject>& o : *list)
        if (o->activeSelf()) o->transform().SetPosition(o->transform().position() - Vec3(0, 0, stream->distance));
    stream->FixedUpdate();
  }
  // Sorted, so the comparison does not depend on which pooled item went to which side.
  std::vector<float> ItemLanes() const {
    std::vector<float> xs;
    for (const Ref<SceneObject>& o : stream->listItems)
      if (o->activeSelf()) xs.push_back(o->transform().position().x);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  HighItemsController* stream = nullptr;
};

TEST_F(AirborneTest, CoinRunsStartInTheLaneAndALaneChangeGoesHalfWay) {
  Modules.useRocket = true;
  // Equal lanes mean no lane change is pending when the run begins.
  stream->indexLane = stream->oldLane = 0;
  stream->FixedUpdate();
  SceneObject* first = stream->listCoins[0].get();
  ASSERT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform().position(), Vec3(0, stream->heighItems, stream->farMaxItems));
  EXPECT_EQ(stream->runCoinLane, 1);
  EXPECT_GE(stream->totalCoinLane, 15);
  EXPECT_LT(stream->totalCoinLane, 30);
  // Still within one spacing of the spawn point: nothing new.
  stream->FixedUpdate();
  EXPECT_FALSE(stream->listCoins[1]->activeSelf());

  stream->indexLane = 1;
  std::vector<float> xs;
  for (int i = 0; i < 3; ++i) {
    Step();
    xs.push_back(stream->listCoins[static_cast<std::size_t>(stream->oldIndexCoins)]->transform().position().x);
  }
  // Lane 1 lies at x = 5, so the first coin after the change sits at (0 + 5) / 2 = 2.5 and the
  // next ones at 5. The count reaches 1 + 3 = 4: changing lanes does not restart the run.
  EXPECT_EQ(xs, (std::vector<float>{2.5f, 5, 5}));
  EXPECT_EQ(stream->runCoinLane, 4);
}

TEST_F(AirborneTest, AJumperRidePutsTwoItemsBesideEveryRunAtItsMiddle) {
  for (TypeItems kind : {TypeItems::key, TypeItems::magnet, TypeItems::mysteryBox})
    stream->listItems.emplace_back(Pooled(kind));
  stream->percentItems = 0;
  Modules.useJumper = true;
  const struct {
    int lane;
    std::vector<float> beside;
  } cases[] = {{-1, {0, 5}}, {0, {-5, 5}}, {1, {-5, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lane);
    // Hides the previous case's items, which would otherwise fail the emptiness check below.
    stream->ResetAllItems();
    stream->indexLane = stream->oldLane = c.lane;
    stream->FixedUpdate();
    // The middle of a run of at least 15: its eighth coin.
    while (stream->runCoinLane < 7) Step();
    EXPECT_TRUE(ItemLanes().empty());
    Step();
    EXPECT_EQ(ItemLanes(), c.beside);
    for (const Ref<SceneObject>& o : stream->listItems)
      if (o->activeSelf()) {
        EXPECT_FLOAT_EQ(o->transform().position().z, stream->farMaxItems);
        EXPECT_TRUE(o->GetComponent<ItemInformation>()->startNow);
      }
  }
}

TEST_F(AirborneTest, TheStreamClearsWhenTheRideEndsAndOnTheWayToTheMenu) {
  Modules.useCable = true;
  stream->FixedUpdate();
  for (int i = 0; i < 5; ++i) Step();
  Modules.useCable = false;
  stream->FixedUpdate();
  EXPECT_TRUE(stream->lockAllItem);
  for (const Ref<SceneObject>& o : stream->listCoins) EXPECT_FALSE(o->activeSelf());

  Modules.useCable = true;
  stream->FixedUpdate();
  SceneObject* chunk = Make("Chunk", {});
  // A coin may hang under another object when the game resets; it must return to the stream as
  // well as hide.
  stream->listCoins[0]->SetParent(chunk);
  Modules.ResetGame();
  EXPECT_FALSE(stream->listCoins[0]->activeSelf());
  EXPECT_EQ(stream->listCoins[0]->parent(), stream->gameObject());
}

TEST_F(AirborneTest, EffectsComeFromTheFirstIdleMemberOfTheirPool) {
  std::vector<PlayParticle*> effects;
  for (int i = 0; i < 2; ++i) {
    SceneObject* o = Make("EatCoin", {}, stream->gameObject());
    o->SetActive(false);
    auto* system = o->AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->loop = false;
    effects.push_back(o->AddComponent<PlayParticle>());
    stream->listParEatCoins.emplace_back(o);
  }
  stream->PlayEffectEatCoins({1, 2, 3});
  EXPECT_TRUE(effects[0]->IsPlay());
  EXPECT_FALSE(effects[1]->IsPlay());
  // No frame runs between the calls, so the first effect is still playing and the second member is
  // taken.
  stream->PlayEffectEatCoins({4, 5, 6});
  EXPECT_EQ(effects[1]->transform().position(), Vec3(4, 5, 6));
  // Every member busy: nothing more plays and nothing moves.
  stream->PlayEffectEatCoins({7, 8, 9});
  EXPECT_EQ(effects[0]->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(effects[1]->transform().position(), Vec3(4, 5, 6));
}

}  // namespace
}  // namespace vt::test
