// Traps: the coin penalty, the drop from the air, closing on the runner or exploding, and the
// warning lights beside the track.

#include "engine/render/mesh_renderer.h"
#include "engine/widgets/text.h"
#include "tests/world/piece_fixture.h"
#include "world/change_light_car.h"
#include "world/change_light_fence.h"
#include "world/destroy_trap.h"
#include "world/item_information.h"
#include "world/trap_controller.h"

namespace vt::test {
namespace {

// Adds the screen objects that the coin penalty writes to: the text of the coin counter, the
// container that collects deduction labels, and an inactive label in Modules.mesDiamondDeduction
// whose child holds the Text.
class TrapTest : public PieceTest {
 protected:
  void SetUp() override {
    PieceTest::SetUp();
    Modules.textCoinPlay = Make("CoinText", {})->AddComponent<Text>();
    Modules.containMesBoom = Make("Labels", {});
    SceneObject* label = Make("Deduction", {});
    Make("Value", {}, label)->AddComponent<Text>();
    label->SetActive(false);
    Modules.mesDiamondDeduction = label;
  }
  TrapController* Trap(const Vec3& at) {
    SceneObject* o = Make("Trap", at);
    o->AddComponent<ItemInformation>()->typeItem = TypeItems::trap;
    return o->AddComponent<TrapController>();
  }
  // Reads the last child of the container, which is the newest label as long as labels are
  // appended. An empty container gives an empty string, so a penalty that adds no label fails the
  // comparison instead of crashing.
  std::string LastLabel() const {
    const auto& labels = Modules.containMesBoom->transform().children();
    return labels.empty() ? "" : labels.back()->GetComponentInChildren<Text>(true)->text;
  }
};

TEST_F(TrapTest, PenaltyTakesCoinsDownToZeroAndTheLabelShowsTheWholeDeduction) {
  // A plain subtraction (50 - 20 = 30), a deduction larger than the purse (5 - 20 stops at 0), and
  // an empty purse while the rocket is in use.
  const struct {
    int coins, deduction;
    bool rocket;
    int left;
  } cases[] = {{50, 20, false, 30}, {5, 20, false, 0}, {0, 10, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // Refilled for each case, so a counter's distance from 100 is the effect of one penalty.
    TaskData::countVar.fill(100);
    Modules.coinPlayer = c.coins;
    Modules.useRocket = c.rocket;
    Modules.ExploTrapBoom(c.deduction);
    EXPECT_EQ(Modules.coinPlayer, c.left);
    EXPECT_EQ(Modules.textCoinPlay->text, std::to_string(c.left));
    EXPECT_EQ(LastLabel(), "-" + std::to_string(c.deduction));
    // The counters fall by the whole deduction even when fewer coins were there to lose: the
    // second case takes only 5 coins, yet 80 is expected here.
    EXPECT_EQ(Counted(kCoinCollected), 100 - c.deduction);
    EXPECT_EQ(Counted(kCoinMagnetOrLoss), 100 - c.deduction);
    EXPECT_EQ(Counted(kCoinJetpack), c.rocket ? 100 - c.deduction : 100);
    EXPECT_EQ(Counted(kCoinMagnetOnly), 100);
    EXPECT_EQ(Counted(kCoinBoat), 100);
  }
  EXPECT_EQ(Modules.containMesBoom->transform().childCount(), 3);
}

TEST_F(TrapTest, DroppedTrapLooksThroughTriggersAndLandsOnSolidGround) {
  SceneObject* chunk = Make("Chunk", {});
  // The box is 1 high and centred at -0.5, so its top is y = 0. The coin zone spans y 1.5 to 2.5,
  // right in the path of a trap falling from 6.
  Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, false, chunk);
  Box("CoinZone", {0, 2, 0}, {10, 1, 10}, true, chunk);
  SceneObject* fly = Make("FlyCam", {});
  TrapController* trap = Trap({});
  trap->SetTrapDrop({0, 6, 0}, fly);
  EXPECT_EQ(trap->gameObject()->parent(), fly);
  EXPECT_FLOAT_EQ(trap->transform().localScale().x, TrapController::kSmallScale);
  // The bound of 200 frames turns a trap that never lands into a failed assertion rather than an
  // endless loop.
  for (int i = 0; i < 200 && trap->mesDrop; ++i) Frames(1);
  ASSERT_FALSE(trap->mesDrop);
  EXPECT_EQ(trap->gameObject()->parent(), chunk);
  // The surface is at y = 0, so the resting height is the sink depth alone.
  EXPECT_NEAR(trap->transform().position().y, -TrapController::kSinkDepth, 1e-4f);
  EXPECT_FLOAT_EQ(trap->transform().localScale().x, 1);
  EXPECT_TRUE(trap->GetComponent<ItemInformation>()->startNow);
}

TEST_F(TrapTest, TrapOnWaterFloatsAndOneWithoutGroundIsLost) {
  SceneObject* lake = Make("Lake", {});
  Box("Water", {0, -0.5f, 0}, {10, 1, 10}, false, lake)->SetTag("WaterSurface");
  TrapController* floating = Trap({});
  floating->effectFloat = Make("Splash", {}, floating->gameObject());
  floating->SetTrapDrop({0, 3, 0}, nullptr);
  EXPECT_FALSE(floating->effectFloat->activeSelf());
  TrapController* lost = Trap({});
  // The water reaches only from x = -5 to 5, so nothing lies under this trap at x = 20. The high
  // speed lets it fall far enough to be given up within the 60 frames below.
  lost->speedDrop = 100;
  lost->SetTrapDrop({20, 3, 0}, nullptr);
  Frames(60);
  EXPECT_FALSE(floating->mesDrop);
  EXPECT_TRUE(floating->effectFloat->activeSelf());
  EXPECT_FALSE(lost->gameObject()->activeSelf());
}

TEST_F(TrapTest, TouchedTrapClosesOnTheLegOrExplodesForCoins) {
  SceneObject* leg = Make("Leg", {0, 1, 0}, hero);
  TrapController* closing = Trap({0, 0, 3});
  closing->SetTrapPlay(leg);
  EXPECT_EQ(closing->gameObject()->parent(), leg);
  EXPECT_EQ(closing->transform().localPosition(), Vec3(0));
  EXPECT_FLOAT_EQ(closing->transform().localScale().y, TrapController::kSmallScale);

  Modules.coinPlayer = 100;
  SceneObject* boom = Make("Boom", {});
  boom->SetActive(false);
  TrapController* exploding = Trap({2, 0, 3});
  exploding->exploNow = true;
  exploding->effectDestroy = boom;
  exploding->SetTrapPlay(leg);
  EXPECT_FALSE(exploding->gameObject()->activeSelf());
  // The deduction may vary, so a band is checked: from 100 coins, 71 to 90 left means a loss of 10
  // to 29.
  EXPECT_GE(Modules.coinPlayer, 71);
  EXPECT_LE(Modules.coinPlayer, 90);

  // The trap's own animation ends it by name.
  const int before = Modules.coinPlayer;
  auto* ender = Make("Ender", {}, closing->gameObject())->AddComponent<DestroyTrap>();
  ender->parentTrap = closing->gameObject();
  ender->effectDestroy = boom;
  // Called by its name, as the animation does, so this also fails if the name no longer leads to
  // the method.
  EXPECT_TRUE(ender->CallMethod("DestroyMyTrap"));
  EXPECT_FALSE(closing->gameObject()->activeSelf());
  // A strict drop is possible because the checks above leave at least 71 coins, well clear of the
  // floor at zero.
  EXPECT_LT(Modules.coinPlayer, before);
}

TEST_F(TrapTest, WarningLightsSwapAndCycle) {
  auto material = [](Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return AssetRef<Material>(m, "Light");
  };
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, yellow{1, 1, 0, 1}, blue{0, 0, 1, 1};
  SceneObject* car = Make("Car", {});
  auto* lights = car->AddComponent<ChangeLightCar>();
  lights->matRed = material(red);
  lights->matBlue = material(blue);
  lights->meshA = Make("A", {}, car)->AddComponent<MeshRenderer>();
  lights->meshB = Make("B", {}, car)->AddComponent<MeshRenderer>();
  lights->timeBlink = 0.3f;

  SceneObject* signal = Make("Signal", {});
  signal->AddComponent<MeshRenderer>();
  MeshRenderer* lamp = Make("Lamp", {}, signal)->AddComponent<MeshRenderer>();
  auto* fence = signal->AddComponent<ChangeLightFence>();
  fence->lightRed = material(red);
  fence->lightGreen = material(green);
  fence->lightYellow = material(yellow);
  // Both ends are equal, which leaves no spread in the interval. At 0.95 s it falls between two
  // steps of 0.1 s, so rounding in the summed time cannot push a change into the next frame.
  fence->timeChange = {0.95f, 0.95f};
  fence->indexMat = 1;

  Frames(1, 0.1);
  EXPECT_EQ(lamp->color, red);
  std::vector<Color> seen;
  // Each batch lasts 1.0 s, just over the interval, so each sample sees one change. With the
  // single frame before the loop this makes the 4.1 s that the car lights are checked against.
  for (int i = 0; i < 4; ++i) {
    Frames(10, 0.1);
    seen.push_back(lamp->color);
  }
  EXPECT_EQ(seen, (std::vector<Color>{green, yellow, red, green}));
  // Thirteen swaps in 4.1 s: the last one painted A red.
  EXPECT_EQ(lights->meshA->color, red);
  EXPECT_EQ(lights->meshB->color, blue);
  EXPECT_FALSE(lights->rightLight);
}

}  // namespace
}  // namespace vt::test
