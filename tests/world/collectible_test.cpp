// Collectibles: whether they show on reuse, mission and challenge models, spin, pop-in, the
// sound and the pass behind, the coin value and count, and the clearing of a continue.

#include "engine/widgets/text.h"
#include "tests/world/piece_fixture.h"
#include "world/barrier_controller.h"
#include "world/barrier_information.h"
#include "world/destroy_particle.h"
#include "world/high_items_controller.h"
#include "world/item_information.h"

namespace vt::test {
namespace {

// Checks how collectibles react to the global game state. Most tests set fields on Modules, place
// an item by its distance along z and call CallStart, which decides whether it shows and sets
// startNow to match. Spin, pop-in, passing and self-removal happen over time, so those tests run
// frames afterwards. Modules keeps its values within a test, so table-driven cases write every
// field they depend on before each CallStart.
class CollectibleTest : public PieceTest {
 protected:
  ItemInformation* Item(TypeItems kind, const Vec3& at, SceneObject* parent = nullptr) {
    SceneObject* o = Make("Item", at, parent);
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = kind;
    return item;
  }
  /// A coin with its model as first child and a trigger collider.
  ItemInformation* Coin(const Vec3& at, SceneObject* parent = nullptr) {
    // The model must be the first child, since ModelShown looks only at the front one. A sparkle
    // attached later comes after it and does not disturb the check.
    ItemInformation* coin = Item(TypeItems::coin, at, parent);
    Make("Model", at, coin->gameObject());
    Physics::CreateBox(coin->gameObject(), {.isTrigger = true});
    return coin;
  }
  // Needs an item with at least one child, such as one built by Coin.
  static bool ModelShown(const ItemInformation* item) {
    return item->transform().children().front()->activeSelf();
  }
};

TEST_F(CollectibleTest, InTheTutorialOnlyTrapsAndSoundTriggersRemain) {
  Modules.gameGuide = "YES";
  // Walks the enum by value from 0 through endBag, so a kind placed after endBag would not be
  // covered.
  for (int k = 0; k <= static_cast<int>(TypeItems::endBag); ++k) {
    const auto kind = static_cast<TypeItems>(k);
    SCOPED_TRACE(k);
    ItemInformation* item = Item(kind, {0, 0, 100});
    item->CallStart();
    EXPECT_EQ(item->gameObject()->activeSelf(), kind == TypeItems::trap || kind == TypeItems::playAudio);
  }
}

TEST_F(CollectibleTest, ReuseFollowsTheStateTheRideAndTheDistance) {
  // The limit itself still hides a coin in the menu and one unit more shows it, so the comparison
  // is strict. Sound triggers are exempt from it, even at z = 0.
  const float takeOff = Modules.rangeTakeOff;
  const struct {
    const char* name;
    StatusGame state;
    bool rocket, bag;
    TypeItems kind;
    bool high;
    float z;
    bool shown;
  } cases[] = {
      {"menu, near the start", StatusGame::menu, false, false, TypeItems::coin, false, takeOff, false},
      {"menu, past take-off", StatusGame::menu, false, false, TypeItems::coin, false, takeOff + 1, true},
      {"menu, sound trigger near", StatusGame::menu, false, false, TypeItems::playAudio, false, 0, true},
      {"over", StatusGame::over, false, false, TypeItems::coin, false, 200, false},
      {"over, sound trigger", StatusGame::over, false, false, TypeItems::playAudio, false, 200, true},
      {"play, near", StatusGame::play, false, false, TypeItems::coin, false, 1, true},
      {"rocket, ground coin", StatusGame::play, true, false, TypeItems::coin, false, 100, false},
      {"rocket, airborne coin", StatusGame::play, true, false, TypeItems::coin, true, 100, true},
      {"rocket, trap", StatusGame::play, true, false, TypeItems::trap, false, 100, true},
      {"rocket, delivery point", StatusGame::play, true, false, TypeItems::endBag, false, 100, true},
      {"bag delivery, key", StatusGame::play, false, true, TypeItems::key, false, 100, false},
      {"bag delivery, delivery point", StatusGame::play, false, true, TypeItems::endBag, false, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three are written for every case, so a ride from one row cannot leak into the next.
    Modules.statusGame = c.state;
    Modules.useRocket = c.rocket;
    Modules.useTakeBag = c.bag;
    ItemInformation* item = Item(c.kind, {0, 0, c.z});
    item->heightItem = c.high;
    item->CallStart();
    EXPECT_EQ(item->gameObject()->activeSelf(), c.shown);
    // A hidden item must not count as started either.
    EXPECT_EQ(item->startNow, c.shown);
  }
}

TEST_F(CollectibleTest, MissionAndChallengeItemsShowTheirModelOrHide) {
  SceneObject* missionModel = Make("MissionModel", {});
  SceneObject* letterB = Make("LetterB", {});
  // The models start switched off, so an active meshShow proves that CallStart turned it on.
  for (SceneObject* m : {missionModel, letterB}) m->SetActive(false);
  // With a single mission, 0 is the only valid index; the cases try 1 and -1 to step off either
  // end of the list.
  Modules.listMissions = {ListMissionsClass{.model = missionModel}};
  // Only B has a model. With A collected from the word A, B the next letter is B at index 1, so
  // the item shows; with nothing collected the next is A, which has no model, so the item hides.
  Modules.listChallenge = {ListChallengeClass{.value = "B", .model = letterB}};
  const struct {
    const char* name;
    TypeItems kind;
    std::string missionsUse;
    int missionIndex;
    std::string challengeUse;
    std::vector<std::string> word, collected;
    const char* shows;
  } cases[] = {
      {"mission", TypeItems::missions, "m", 0, "", {}, {}, "MissionModel"},
      {"no mission in use", TypeItems::missions, "", 0, "", {}, {}, nullptr},
      {"mission past the list", TypeItems::missions, "m", 1, "", {}, {}, nullptr},
      {"mission before the list", TypeItems::missions, "m", -1, "", {}, {}, nullptr},
      {"next letter", TypeItems::challenge, "", 0, "c", {"A", "B"}, {"A"}, "LetterB"},
      {"no challenge in use", TypeItems::challenge, "", 0, "", {"A", "B"}, {"A"}, nullptr},
      {"word complete", TypeItems::challenge, "", 0, "c", {"A", "B"}, {"A", "B"}, nullptr},
      {"empty word", TypeItems::challenge, "", 0, "c", {}, {}, nullptr},
      {"letter without a model", TypeItems::challenge, "", 0, "c", {"A", "B"}, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Modules.dataMissionsUse = c.missionsUse;
    Modules.indexItemMissions = c.missionIndex;
    Modules.dataChallengeUse = c.challengeUse;
    Modules.listTextRequire = c.word;
    Modules.listTextColect = c.collected;
    ItemInformation* item = Item(c.kind, {0, 0, 100});
    item->CallStart();
    EXPECT_EQ(item->gameObject()->activeSelf(), c.shows != nullptr);
    if (!c.shows) continue;
    ASSERT_TRUE(item->meshShow);
    EXPECT_EQ(item->meshShow->name(), c.shows);
    EXPECT_TRUE(item->meshShow->activeSelf());
    EXPECT_EQ(item->meshShow->parent(), item->gameObject());
    if (c.kind == TypeItems::challenge) {
      EXPECT_EQ(item->valueText, "B");
      EXPECT_EQ(item->indexText, 1);
    }
  }
}

TEST_F(CollectibleTest, ModelsSpinExceptChallengeLetters) {
  ItemInformation* key = Item(TypeItems::key, {0, 0, 100});
  // Begins as a key so that CallStart does not look for a challenge model. The kind is switched
  // afterwards, which leaves the spin rule as the only difference between the two items.
  ItemInformation* letter = Item(TypeItems::key, {0, 0, 100});
  for (ItemInformation* item : {key, letter}) {
    item->meshShow = Make("Model", {0, 0, 100}, item->gameObject());
    item->CallStart();
  }
  letter->typeItem = TypeItems::challenge;
  Frames(30);
  // Thirty frames are half a second, so at 50 degrees a second the model has turned about 25. The
  // tolerance allows for a little more or less than the exact time.
  EXPECT_NEAR(key->meshShow->transform().localEulerAngles().y, 50 * 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(letter->meshShow->transform().localEulerAngles().y, 0);
  // The item's own rotation is made non-zero first, so the zero after ResetItem shows that it was
  // really cleared.
  key->transform().SetLocalEulerAngles({0, 30, 0});
  key->ResetItem();
  EXPECT_FALSE(key->startNow);
  EXPECT_EQ(key->transform().localEulerAngles(), Vec3(0));
}

TEST_F(CollectibleTest, CoinsPopInWithASparkleOnlyWhenNearAndAhead) {
  SceneObject* pool = Make("PoolOthers", {});
  auto* effects = pool->AddComponent<HighItemsController>();
  SceneObject* sparkle = Make("Sparkle", {}, pool);
  sparkle->SetActive(false);
  // One sparkle is enough, as only the near coin may claim it; it ends up parented to that coin.
  effects->listParCoins = {sparkle};
  // Coins reach the effects through this object, so it is set before any of them starts.
  Modules.poolOthers = pool;

  ItemInformation* far = Coin({0, 0, Modules.rangeShowCoin + 5});
  ItemInformation* near = Coin({0, 0, 10});
  ItemInformation* rocketCoin = Coin({0, 0, 10});
  // CallStart only arms the pop-in: the coin is active with its model hidden, and a later frame
  // reveals the model once the coin is in range. The third coin is left out, or this frame would
  // reveal it before the ride begins.
  for (ItemInformation* c : {far, near}) {
    c->CallStart();
    EXPECT_TRUE(c->checkShowItems);
    EXPECT_FALSE(ModelShown(c));
  }
  Frames(1);
  EXPECT_FALSE(ModelShown(far));
  EXPECT_TRUE(ModelShown(near));
  EXPECT_FALSE(near->checkShowItems);
  EXPECT_EQ(sparkle->parent(), near->gameObject());
  EXPECT_TRUE(sparkle->activeSelf());

  // On a jetpack the ground coins stay hidden.
  rocketCoin->CallStart();
  // Set after CallStart on purpose. A ground coin started during the ride would be hidden as a
  // whole, and the pop-in would not be tested.
  Modules.useRocket = true;
  Frames(1);
  EXPECT_FALSE(ModelShown(rocketCoin));
}

TEST_F(CollectibleTest, PassedItemsHideAndBarrelsReport) {
  // Two units ahead of the line at -rangeHireBack, so both items cross it while the frames below
  // run.
  ItemInformation* barrel = Item(TypeItems::boomTNT, {0, 0, 2 - Modules.rangeHireBack});
  ItemInformation* key = Item(TypeItems::key, {0, 0, 2 - Modules.rangeHireBack});
  ItemInformation* sound = Item(TypeItems::playAudio, {80, 0, 40});
  for (ItemInformation* item : {barrel, key, sound}) {
    item->speedMove = -0.1f;
    item->CallStart();
  }
  Modules.speedGame = 1;
  Frames(30);
  EXPECT_FALSE(barrel->gameObject()->activeSelf());
  EXPECT_FALSE(key->gameObject()->activeSelf());
  // One, though the key passed too and frames went on after the barrel was hidden: only barrels
  // report, and each does so once.
  EXPECT_EQ(Counted(kBarrelPassed), 1);
  // Too far sideways to be heard.
  EXPECT_FALSE(sound->playedAudio);
  // Only x matters here. The trigger goes back to z = 40, where it began, and now plays because it
  // is 10 units to the side instead of 80.
  sound->transform().SetPosition({10, 0, 40});
  Frames(1);
  EXPECT_TRUE(sound->playedAudio);
}

TEST_F(CollectibleTest, AnUnreachedDeliveryPointGoesWithItsChunk) {
  SceneObject* chunk = Make("Chunk", {0, 0, 100});
  ItemInformation* point = Item(TypeItems::endBag, {0, 0, 100}, chunk);
  point->CallStart();
  ASSERT_TRUE(point->startNow);
  // Switching the chunk off and on stands for its reuse. The chunk is active again at the checks,
  // so a point that is still inactive must have been switched off itself.
  chunk->SetActive(false);
  chunk->SetActive(true);
  EXPECT_FALSE(point->gameObject()->activeInHierarchy());
  EXPECT_FALSE(point->startNow);
  // Other items wait for their chunk's reset.
  ItemInformation* key = Item(TypeItems::key, {0, 0, 100}, chunk);
  key->CallStart();
  chunk->SetActive(false);
  chunk->SetActive(true);
  EXPECT_TRUE(key->gameObject()->activeInHierarchy());
}

TEST_F(CollectibleTest, CoinValueAndCount) {
  const struct {
    int bought;
    bool doubled;
    // The value is the product of the three: 2 bought, doubled, gives 2 * 2 * 1 = 4, and 1 bought,
    // doubled, with a box of 3 gives 1 * 2 * 3 = 6.
    int secretBox, value;
  } values[] = {{1, false, 1, 1}, {2, false, 1, 2}, {2, true, 1, 4}, {1, true, 3, 6}};
  for (const auto& v : values) {
    Modules.buyDoubleCoins = v.bought;
    Modules.useDouble = v.doubled;
    Modules.xDiamondSecretBox = v.secretBox;
    EXPECT_EQ(Modules.ValueOneCoin(), v.value);
  }

  Modules.textCoinPlay = Make("CoinText", {})->AddComponent<Text>();
  // Starts above zero so that the reset caused by eating coins can be seen.
  TaskData::countScoreNoDiamond = 300;
  Modules.useBoat = true;
  // The amount is added as given. One coin is still worth 6 from the last case above, yet 4 and 2
  // bring the total to 6, so a caller must apply ValueOneCoin itself.
  Modules.AddCoinsEaten(4);
  Modules.useBoat = false;
  Modules.useRocket = true;
  Modules.AddCoinsEaten(2, true);
  EXPECT_EQ(Modules.coinPlayer, 6);
  EXPECT_EQ(Modules.textCoinPlay->text, "6");
  EXPECT_EQ(TaskData::countScoreNoDiamond, 0);
  EXPECT_EQ(Counted(kCoinCollected), 6);
  EXPECT_EQ(Counted(kCoinBoat), 4);
  EXPECT_EQ(Counted(kCoinJetpack), 2);
  // Only the second call passes true, so the magnet counters hold its 2 coins and not the 4 from
  // the boat.
  EXPECT_EQ(Counted(kCoinMagnetOrLoss), 2);
  EXPECT_EQ(Counted(kCoinMagnetOnly), 2);
}

TEST_F(CollectibleTest, AContinueClearsTheTrackAroundTheRunnerButKeepsMarkersAndGround) {
  Modules.speedGame = 0.1f;  // clears 10 units around the runner
  // The collider sits on a child part whose BarrierInformation points back to the root. Clearing
  // has to follow parentBarrier, because the checks look at the root and its controller.
  auto obstacle = [&](float z, bool neverDestroy) {
    SceneObject* root = Make("Obstacle", {0, 0, z});
    root->AddComponent<BarrierController>()->CallStart();
    SceneObject* part = Box("Part", {0, 0, z}, {2, 2, 2}, false, root);
    auto* info = part->AddComponent<BarrierInformation>();
    info->parentBarrier = root;
    info->neverDestroy = neverDestroy;
    return root;
  };
  SceneObject* crashedInto = obstacle(1, false);
  SceneObject* ground = obstacle(3, true);
  SceneObject* farAhead = obstacle(30, false);
  ItemInformation* coin = Coin({0, 0, 4});
  ItemInformation* gate = Coin({0, 0, 4});
  // Built as a coin so that it has the same collider and place as the one that is cleared; the
  // kind alone saves it.
  gate->typeItem = TypeItems::nextGate;
  coin->CallStart();
  gate->CallStart();
  Modules.statusGame = StatusGame::over;
  Modules.RebornNow();
  EXPECT_FALSE(crashedInto->activeSelf());
  EXPECT_FALSE(crashedInto->GetComponent<BarrierController>()->startNow);
  // Each survivor has its own reason: the ground stands at 3, inside the cleared range, but is
  // marked neverDestroy, while the obstacle at 30 is simply out of range.
  EXPECT_TRUE(ground->activeSelf());
  EXPECT_TRUE(farAhead->activeSelf());
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_FALSE(coin->startNow);
  EXPECT_TRUE(gate->gameObject()->activeSelf());
  EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

TEST_F(CollectibleTest, OneShotEffectsWithAnEmptySoundListPlayNothingAndRemoveThemselves) {
  SceneObject* banner = Make("Banner", {});
  auto* plain = Make("Sparks", {})->AddComponent<DestroyParticle>();
  plain->timeMore = 0.5f;
  auto* hiding = Make("Praise", {})->AddComponent<DestroyParticle>();
  hiding->timeMore = 0.5f;
  hiding->hideObjects = banner;
  auto* kept = Make("Kept", {})->AddComponent<DestroyParticle>();
  // A negative time keeps the object for good.
  kept->timeMore = -1;
  // Refs turn null when their object is destroyed, so they can still be tested after the raw
  // component pointers have become invalid.
  const Ref<SceneObject> plainRef = plain->gameObject(), hidingRef = hiding->gameObject(), keptRef = kept->gameObject();
  // Twenty frames are a third of a second, short of the 0.5 set above; twenty more make two
  // thirds, which is past it.
  Frames(20);
  EXPECT_TRUE(plainRef && hidingRef);
  Frames(20);
  EXPECT_FALSE(plainRef);
  EXPECT_FALSE(hidingRef);
  EXPECT_TRUE(keptRef);
}

}  // namespace
}  // namespace vt::test
