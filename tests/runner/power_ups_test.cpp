// What the pick-ups do to a runner on a run: the timed power-ups with their bars, models and
// ends, coins with double coins, the barrel, the totals, the multiplier and its rewards, the
// blue arrow, the bonus-road clear and the clean-up of a continue.

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_bank.h"
#include "runner/power_up_kit.h"
#include "tests/runner/power_up_fixture.h"

namespace vt::test {
namespace {

// The loop takes each kind twice. Between the two, the bar's clock is moved by hand, so the second
// pick-up has to reset the same bar rather than open another. The bar is then run to its end by
// hand and must take the flag and the model with it.
TEST_F(PowerUpTest, TimedPowerUpsWearOneModelRenewTheirBarAndEndWithIt) {
  Play({});
  Modules.levelUpgradePower = Modules.levelUpgradeMagnet = Modules.levelUpgradeXPoint = Modules.levelUpgradeDouble = 2;
  const struct {
    TypeItems kind;
    bool ModulesClass::*flag;
    const char* model;
    float minSeconds, maxSeconds;
  } cases[] = {
      {TypeItems::sneaker, &ModulesClass::usePower, "ShoeLeft", 28, 32},
      {TypeItems::magnet, &ModulesClass::useMagnet, "Magnet", 11, 16},
      {TypeItems::xpoint, &ModulesClass::useXPoint, nullptr, 28, 32},
      {TypeItems::doubleCoin, &ModulesClass::useDouble, nullptr, 16, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ItemKindName(c.kind));
    Take(c.kind);
    Frames(1);
    // Moves the clock well past its start, so the check for less than 100 below can pass only if
    // the second pick-up set it back.
    Bar(c.kind)->runTimeCool = 100;
    Take(c.kind);
    Frames(1);
    EXPECT_TRUE(Modules.*c.flag);
    ASSERT_NE(Bar(c.kind), nullptr);
    EXPECT_EQ(Bars(), 1) << "renewed, not a second bar";
    EXPECT_LT(Bar(c.kind)->runTimeCool, 100) << "a fresh length";
    const Image* fill = Bar(c.kind)->gameObject()->FindChild("RunTime")->GetComponent<Image>();
    EXPECT_EQ(fill->color, PanelShowUseItem::BarColor(c.kind)) << "the power-up's own colour";
    // The table gives the length in seconds, while the bar counts in its own unit, so both bounds
    // go through the game's conversion. For the sneaker the total must lie between the values for
    // 28 and 32 seconds.
    EXPECT_GE(Bar(c.kind)->totalTime, ModulesClass::SecondsToTimePerFrame(static_cast<int>(c.minSeconds)));
    EXPECT_LE(Bar(c.kind)->totalTime, ModulesClass::SecondsToTimePerFrame(static_cast<int>(c.maxSeconds)));
    // The multiplier and double coins have a null model and skip this check. For the others, a
    // count of one after two pick-ups shows that the second did not put on another copy.
    if (c.model) {
      EXPECT_EQ(WornCount(c.model), 1);
    }
    // Ends the power-up by putting its clock at the total instead of playing out up to half a
    // minute. The 30 frames after it, half a second, leave time for the expiry and for the bar to
    // close.
    Bar(c.kind)->runTimeCool = Bar(c.kind)->totalTime;
    Frames(30);
    EXPECT_FALSE(Modules.*c.flag) << "ended by its bar";
    EXPECT_EQ(Bars(), 0);
    if (c.model) {
      EXPECT_FALSE(Worn(c.model));
    }
  }
}

// Even slots form one column and odd slots the other, and the row is half the slot number: slot 2
// sits one kRowHeight up, slot 0 at zero. A bar may therefore only move by steps of two.
TEST_F(PowerUpTest, BarsStackInTwoColumnsAndDropIntoAPlaceLeftFree) {
  Play({});
  // Both helpers look the bar up again on each call and use it without a null check, so ask only
  // for a kind whose bar is on screen.
  const auto slot = [](TypeItems kind) { return Bar(kind)->numberSlot; };
  const auto row = [](TypeItems kind) { return Bar(kind)->gameObject()->GetComponent<RectTransform>()->anchoredPosition.y; };
  for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint}) Take(kind);
  Frames(1);
  EXPECT_EQ(slot(TypeItems::sneaker), 0);
  EXPECT_EQ(slot(TypeItems::magnet), 1);
  EXPECT_EQ(slot(TypeItems::xpoint), 2);
  EXPECT_FLOAT_EQ(row(TypeItems::xpoint), PanelShowUseItem::kRowHeight);
  // Passing false closes the bar without running the power-up's expiry, which is why usePower is
  // still set further down. This frees slot 1, which the bar in slot 2 must not take.
  Bar(TypeItems::magnet)->RemovePanel(false);
  Frames(30);
  EXPECT_EQ(slot(TypeItems::xpoint), 2) << "the other column";
  Bar(TypeItems::sneaker)->RemovePanel(false);
  Frames(30);
  EXPECT_EQ(slot(TypeItems::xpoint), 0) << "dropped into its column's free place";
  EXPECT_FLOAT_EQ(row(TypeItems::xpoint), 0);
  EXPECT_TRUE(Modules.usePower) << "closed without its expiry";
  // With the item buttons on screen the bars keep to the right column.
  Modules.containButtonBuy = engine.CreateObject("Buttons");
  // Only slot 0 is occupied now. Double coins get 1, and the jetball gets 3 although 2 is free,
  // because 2 belongs to the left column.
  engine.CreateObject("headStart", Modules.containButtonBuy.get());
  Take(TypeItems::doubleCoin);
  Take(TypeItems::jetball);
  Frames(1);
  EXPECT_EQ(slot(TypeItems::doubleCoin), 1);
  EXPECT_EQ(slot(TypeItems::jetball), 3);
}

TEST_F(PowerUpTest, SneakersSwitchTheRunClipOnceAndBackWhenTheyEnd) {
  Play({});
  Take(TypeItems::sneaker);
  EXPECT_TRUE(hero->aniHero->IsPlaying("runSneaker"));
  // Puts the normal clip back by hand, so that a second pick-up which switched clips again would
  // show up as runSneaker.
  hero->aniHero->Play(hero->aniRunNormal);
  Take(TypeItems::sneaker);
  EXPECT_TRUE(hero->aniHero->IsPlaying("run")) << "taken again, the clip runs on";
  hero->RemovePowerItem();
  EXPECT_TRUE(hero->aniHero->IsPlaying("run"));
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

// A coin is worth the bought factor, times two while double coins run: 2 bought and doubled gives
// 4.
TEST_F(PowerUpTest, CoinsCountTwiceWithDoubleCoinsAndBarrelsTakeCoinsDownToZero) {
  Play({});
  const struct {
    int bought;
    bool doubled;
    int value;
  } coins[] = {{1, false, 1}, {1, true, 2}, {2, true, 4}};
  for (const auto& c : coins) {
    Modules.buyDoubleCoins = c.bought;
    if (c.doubled) Take(TypeItems::doubleCoin);
    // The coins add up over the cases, so each case compares with the count just before its own
    // coin.
    const int before = Modules.coinPlayer;
    Take(TypeItems::coin);
    EXPECT_EQ(Modules.coinPlayer - before, c.value) << c.bought << (c.doubled ? " doubled" : "");
    // Takes double coins off so that the next case starts without them. The first case gets here
    // without having taken any.
    hero->RemoveDoubleCoinItem(true);
  }
  // Any loss from 15 to 37 is more than 10, so the first round must stop at zero, while 100 leaves
  // between 63 and 85.
  for (int held : {10, 100}) {
    SCOPED_TRACE(held);
    Modules.coinPlayer = held;
    // The task counter starts high enough never to reach zero here, so its drop gives the full
    // loss. The player's own coins cannot show that once they are held at zero.
    TaskData::countVar[kCoins] = 1000;
    Take(TypeItems::boomTNT);
    const int lost = 1000 - static_cast<int>(TaskData::countVar[kCoins]);
    EXPECT_GE(lost, 15);
    EXPECT_LE(lost, 37);
    EXPECT_EQ(Modules.coinPlayer, std::max(held - lost, 0));
    // The newest message is the last child. With 10 coins held and a loss of 20 it must read -20,
    // not the 10 actually taken.
    const auto& shown = Modules.containMesBoom->transform().children();
    EXPECT_EQ(shown.back()->GetComponent<Text>()->text, "-" + std::to_string(lost)) << "the whole loss";
  }
  EXPECT_EQ(TaskData::countVar[kBarrels], 2);
}

TEST_F(PowerUpTest, TotalsPickedUpStopAtTheirCaps) {
  Play({});
  const struct {
    TypeItems kind;
    int ModulesClass::*total;
    int start, after;
  } cases[] = {
      {TypeItems::hoverboard, &ModulesClass::totalSkis, 3, 4},
      {TypeItems::hoverboard, &ModulesClass::totalSkis, Modules.maxHoverboard, Modules.maxHoverboard},
      {TypeItems::headStart, &ModulesClass::totalHeadStart, Modules.maxHeadstart, Modules.maxHeadstart},
      {TypeItems::scoreBooster, &ModulesClass::totalScoreBooster, 0, 1},
      {TypeItems::mysteryBox, &ModulesClass::totalMysteryBox, 0, 1},
      {TypeItems::spinWheel, &ModulesClass::totalWheelSpin, 2, 3},
      {TypeItems::key, &ModulesClass::totalKey, 4, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ItemKindName(c.kind));
    // Each case writes its own starting total, so the rows do not depend on each other. A row that
    // starts at the maximum must come out unchanged.
    Modules.*c.total = c.start;
    Take(c.kind);
    EXPECT_EQ(Modules.*c.total, c.after);
  }
  EXPECT_EQ(Modules.xPointPlayer, 1) << "a booster picked up is kept for later";
  // Both hoverboard rows count as picked up, including the one that found the total already full.
  EXPECT_EQ(Modules.itemsPicked[static_cast<int>(TypeItems::hoverboard)], 2);
}

TEST_F(PowerUpTest, NothingCountsDuringTheFlyCamScene) {
  Play({});
  // Set after Play, so the run is otherwise ready and only this status can keep the pick-ups from
  // counting.
  Modules.statusGame = StatusGame::flyScene;
  for (TypeItems kind : {TypeItems::coin, TypeItems::key, TypeItems::sneaker, TypeItems::jetpack, TypeItems::secretBox})
    Take(kind);
  EXPECT_EQ(Modules.coinPlayer, 0);
  EXPECT_FALSE(Modules.usePower || Modules.useRocket);
  EXPECT_EQ(Modules.xPointPlayer, 1);
  EXPECT_EQ(TaskData::countVar[kPowerUps], 0);
}

// Each pick-up adds the value on screen, not the current total. After 0.5 s the screen has caught
// up, so 6 + 6 = 12. After 0.1 s it still shows 3, so 6 + 3 = 9.
TEST_F(PowerUpTest, TheMultiplierDoublesWhatIsShown) {
  Play({});
  const struct {
    const char* name;
    int base;
    float between;
    int afterFirst, afterSecond;
  } cases[] = {
      {"x3 then x6 then x12", 3, 0.5f, 6, 12},
      {"a second within 0.3 s doubles the value still shown", 3, 0.1f, 6, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // countScoreUse is the value the multiplier returns to when the power-up ends, so it is set
    // together with the current one. The text update then brings the shown value in line before
    // the first pick-up.
    Modules.countScoreUse = Modules.xPointPlayer = c.base;
    Modules.UpdateXPointText();
    Take(TypeItems::xpoint);
    EXPECT_EQ(Modules.xPointPlayer, c.afterFirst);
    EXPECT_EQ(Modules.GetXScoreNow(), c.base) << "shown 0.3 s later";
    // At 60 frames a second this is 30 frames or 6, on either side of the 18 that make up 0.3 s.
    Frames(static_cast<int>(c.between * 60));
    Take(TypeItems::xpoint);
    EXPECT_EQ(Modules.xPointPlayer, c.afterSecond);
    Frames(30);
    EXPECT_EQ(Modules.textXPointPlay->text, "x" + std::to_string(c.afterSecond));
    // Passing true runs the expiry as well, so the multiplier must drop from 12 or 9 straight back
    // to 3.
    Bar(TypeItems::xpoint)->RemovePanel(true);
    Frames(2);
    EXPECT_EQ(Modules.xPointPlayer, c.base) << "back to the run's own";
    EXPECT_FALSE(Modules.useXPoint);
    Frames(30);
  }
  // The last case left the run's own multiplier at 3, so 4 means the booster added one to that
  // base and not just to a timed bonus.
  hero->RunFunctionItem(TypeItems::scoreBooster, X(), true);
  EXPECT_EQ(Modules.countScoreUse, 4) << "a booster used lasts the run";
  EXPECT_EQ(Modules.xPointPlayer, 4);
}

TEST_F(PowerUpTest, SecretBoxesAddTheirRewardAndFallBackSixtySecondsAfterTheLast) {
  Play({});
  const int rewards[] = {30, 50, 80, 100, 150};
  // On a base of 1 the reward replaces the multiplier, so 30 gives x30. On a higher base it is
  // added, so 30 on 3 gives x33.
  const auto drawnFrom = [&](int base) {
    for (int r : rewards)
      if (Modules.xPointPlayer == (base == 1 ? r : base + r)) return true;
    return false;
  };
  for (int base : {1, 3}) {
    SCOPED_TRACE(base);
    Modules.countScoreUse = Modules.xPointPlayer = base;
    Modules.UpdateXPointText();
    Take(TypeItems::secretBox);
    EXPECT_TRUE(drawnFrom(base)) << Modules.xPointPlayer;
    EXPECT_EQ(Modules.textXPointPlay->text, "x" + std::to_string(Modules.xPointPlayer)) << "shown at once";
    // On base 1 the stored bonus is one less than the reward, because the multiplier already holds
    // 1: a stored 29 is announced as X30.
    EXPECT_EQ(LastMessage(), "X" + std::to_string(Modules.xPointSecretBox + (base == 1 ? 1 : 0)));
    RunFor(30);
    const int first = Modules.xPointSecretBox;
    Take(TypeItems::secretBox);
    // This is 70 s after the first box but only 40 s after the second, so a fall-back still timed
    // from the first would already have fired.
    RunFor(40);
    EXPECT_GT(Modules.xPointSecretBox, first) << "both rewards, 40 s after the second";
    RunFor(21);
    EXPECT_EQ(Modules.xPointPlayer, base) << "both gone together";
    EXPECT_EQ(Modules.xPointSecretBox, 0);
  }
}

TEST_F(PowerUpTest, AContinueTakesTheSecretBoxBonusAndItsFallBackNeverFires) {
  Play({});
  Take(TypeItems::secretBox);
  Take(TypeItems::sneaker);
  Take(TypeItems::magnet);
  RunFor(1);
  Modules.statusGame = StatusGame::over;
  Modules.RebornNow();
  Frames(1);
  EXPECT_EQ(Modules.xPointPlayer, 1);
  EXPECT_EQ(Modules.xPointSecretBox, 0);
  EXPECT_EQ(Modules.textXPointPlay->text, "x1");
  EXPECT_FALSE(Worn("ShoeLeft") || Worn("Magnet"));
  // A new box 30 s on would lose its bonus early if the old fall-back were still pending.
  RunFor(30);
  Take(TypeItems::secretBox);
  const int bonus = Modules.xPointSecretBox;
  // The first box is now 66 s old and the second 35 s, so only a fall-back left over from before
  // the continue could have changed the bonus.
  RunFor(35);
  EXPECT_EQ(Modules.xPointSecretBox, bonus);
}

TEST_F(PowerUpTest, ABlueArrowLastsFifteenSecondsFromTheLastOne) {
  Play({});
  Take(TypeItems::blueArrow);
  EXPECT_FLOAT_EQ(Modules.speedBuleArrow, 0.35f);
  EXPECT_TRUE(SpeedLinesOn());
  RunFor(10);
  Take(TypeItems::blueArrow);
  RunFor(10);
  EXPECT_FLOAT_EQ(Modules.speedBuleArrow, 0.35f) << "20 s after the first, 10 after the second";
  // Now 16 s after the second arrow, just past its fifteen.
  RunFor(6);
  EXPECT_EQ(Modules.speedBuleArrow, 0);
  EXPECT_FALSE(SpeedLinesOn());
}

TEST_F(PowerUpTest, TheBonusRoadEndsEveryPowerUpAtOnceWithoutClipChanges) {
  Play({});
  Take(TypeItems::sneaker);
  Take(TypeItems::magnet);
  Take(TypeItems::doubleCoin);
  Frames(1);
  hero->aniRunBonus = OnceClip("bonus", 1);
  Modules.useBonus = true;
  hero->SetAniAddBonus();
  // Checked before any frame has run: the flags must fall inside the call itself, while the bars
  // are only seen closing two frames later.
  EXPECT_FALSE(Modules.usePower || Modules.useMagnet || Modules.useDouble);
  EXPECT_TRUE(hero->aniHero->IsPlaying("bonus"));
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  Frames(2);
  for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::doubleCoin})
    EXPECT_TRUE(Bar(kind) && Bar(kind)->removingPanel) << ItemKindName(kind) << " closes at the next step";
  // A sneaker's end normally puts the run clip back, which here would cut off the bonus clip.
  EXPECT_TRUE(hero->aniHero->IsPlaying("bonus")) << "the expiries find nothing to change";
  Frames(30);
  EXPECT_EQ(Bars(), 0);
  EXPECT_FALSE(Worn("ShoeLeft") || Worn("ShoeRight") || Worn("Magnet"));
}

// Needs no run, so it does without the fixture and registers the sound bank itself.
TEST(PowerUpSoundsTest, EveryPowerUpEndsWithASoundOfTheBankAndEveryTimedOneStartsWithOne) {
  RegisterSoundBank();
  for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::doubleCoin,
                         TypeItems::jetpack, TypeItems::trampoline, TypeItems::hoverbike, TypeItems::jetball}) {
    SCOPED_TRACE(ItemKindName(kind));
    const PowerUpSounds* sounds = FindPowerUpSounds(kind);
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(Assets<AudioClip>::Find(sounds->end));
    // The flights start with their take-off's sound.
    if (*sounds->start) EXPECT_TRUE(Assets<AudioClip>::Find(sounds->start));
  }
}

}  // namespace
}  // namespace vt::test
