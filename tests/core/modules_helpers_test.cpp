// Shared helpers of the global state.

#include "core/item_add_hero.h"
#include "engine/scene/engine.h"
#include "engine/scene/layers.h"
#include "tests/core/core_fixture.h"

namespace vt::test {
namespace {

// Checks helpers of the global Modules object: number parsing, power-up times, item models worn by
// a hero, score badges, pooled sounds and the multiplier text. Modules is shared by the whole
// process, so each test that uses it first resets it to defaults and then sets only the fields it
// needs. Scene objects come from an Engine local to the test, and no store is opened.
TEST(ModulesHelpersTest, IntParseFastIsADecimalParseWithoutChecks) {
  EXPECT_EQ(ModulesClass::IntParseFast(""), 0);
  EXPECT_EQ(ModulesClass::IntParseFast("0042"), 42);
  EXPECT_EQ(ModulesClass::IntParseFast("5000"), 5000);
  // Each character adds its code minus '0' after the sum is multiplied by ten. 'a' is 97 and '0'
  // is 48, so the result is 10 + 49 = 59.
  EXPECT_EQ(ModulesClass::IntParseFast("1a"), 10 + ('a' - '0'));
  // The number is 2^32 + 1, so only the 1 is left.
  EXPECT_EQ(ModulesClass::IntParseFast("4294967297"), 1) << "wraps in 32 bits";
  EXPECT_EQ(ModulesClass::SecondsToTimePerFrame(3), 150);
}

TEST(ModulesHelpersTest, PowerUpDurationsGrowWithTheirUpgradeLevel) {
  ResetModulesToDefaults();
  EXPECT_EQ(Modules.GetTimeItemUse(TypeItems::magnet), Vec2(5, 10));
  // Each magnet level adds 3 to both ends of the range: 5 + 3 * 3 = 14 here, and 5 + 10 * 3 = 35
  // at level 10.
  Modules.levelUpgradeMagnet = 3;
  EXPECT_EQ(Modules.GetTimeItemUse(TypeItems::magnet), Vec2(14, 19));
  // The jetpack reads levelUpgradeRocket and gains 1.5 a level: 5 + 3 * 1.5 = 9.5 here, and 20 at
  // level 10.
  Modules.levelUpgradeRocket = 3;
  EXPECT_EQ(Modules.GetTimeItemUse(TypeItems::jetpack), Vec2(9.5f, 14.5f));
  Modules.levelUpgradeMagnet = Modules.levelUpgradeRocket = 10;
  EXPECT_EQ(Modules.GetTimeItemUse(TypeItems::magnet), Vec2(35, 40));
  EXPECT_EQ(Modules.GetTimeItemUse(TypeItems::jetpack), Vec2(20, 25));
  // A skis level shows up in the result for coin, which has no range of its own. doubleCoin has
  // one and is not affected.
  Modules.levelUpgradeSkis = 1;
  EXPECT_EQ(Modules.GetTimeItemUse(TypeItems::coin), Vec2(25, 29)) << "anything else uses the hoverboard's";
  EXPECT_EQ(Modules.GetTimeItemUse(TypeItems::doubleCoin), Vec2(10, 15));
  ResetModulesToDefaults();
}

TEST(ModulesHelpersTest, ItemModelsAttachToTheirBoneOrTheBody) {
  Engine engine;
  ResetModulesToDefaults();
  SceneObject* hero = engine.CreateObject("Hero");
  SceneObject* spine = engine.CreateObject("Spine", hero);
  // The bone lies two levels below the hero, so a search of direct children alone would miss it.
  engine.CreateObject("BackPack", spine)->transform().SetLocalPosition({0, 1, -0.3f});
  SceneObject* jetpack = engine.CreateObject("Jetpack");
  auto* setup = jetpack->AddComponent<ItemAddHero>();
  // A record is chosen by its first field, the body code, and names the bone to attach to. Its
  // last vector becomes the local scale of the worn model.
  setup->setupItem = {{"001", "BackPack", {0, 0.1f, 0}, {0, 180, 0}, {2, 2, 2}}, {"002", "NoSuchBone", {}, {}, {1, 1, 1}}};

  // The last argument is the name under which the worn model is later found, hidden and removed.
  SceneObject* worn = Modules.SetModelUseItem(hero, "001", jetpack, "ItemRocket");
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->parent()->name(), "BackPack");
  EXPECT_EQ(worn->transform().localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(Modules.GetModelUseItem(hero, "ItemRocket"), worn);
  EXPECT_EQ(Modules.SetModelUseItem(hero, "009", jetpack, "X"), nullptr) << "no record for that body";
  SceneObject* onBody = Modules.SetModelUseItem(hero, "002", jetpack, "Other");
  EXPECT_EQ(onBody->parent(), hero) << "a missing bone falls back to the body";

  // Hiding keeps the model on the hero, only inactive, while removing it makes the lookup return
  // null.
  EXPECT_EQ(Modules.HideModelUseItem(hero, "ItemRocket"), worn);
  EXPECT_FALSE(worn->activeSelf());
  Modules.RemoveModelUseItem(hero, "ItemRocket");
  // The lookup is checked after a frame, so a removal that is put off to the end of the frame
  // passes too.
  engine.Tick(1.0 / 60);
  EXPECT_EQ(Modules.GetModelUseItem(hero, "ItemRocket"), nullptr);
  EXPECT_EQ(ModulesClass::GetChildGameObject(hero, "Nope"), nullptr);

  // With true the layer also reaches nested children; BackPack is a grandchild of the hero.
  Modules.SetLayer(hero, "MCG-Hero", true);
  EXPECT_EQ(Layers::LayerToName(spine->FindChild("BackPack")->layer()), "MCG-Hero");
}

TEST(ModulesHelpersTest, BadgesBeginAtAThousandPoints) {
  ResetModulesToDefaults();
  for (int i = 0; i < 7; ++i) {
    auto s = std::make_shared<Sprite>();
    s->name = "badge" + std::to_string(i);
    Modules.listBadge.emplace_back(s, s->name);
  }
  // Each threshold belongs to the badge it opens: 999 gives none and 1000 the first, 4999 still
  // the first and 5000 the second. Scores beyond the last threshold stay on the seventh badge.
  const struct {
    float score;
    const char* badge;
  } cases[] = {{999, ""}, {1000, "badge0"}, {4999, "badge0"}, {5000, "badge1"}, {10000, "badge2"}, {50000, "badge3"},
               {100000, "badge4"}, {1000000, "badge5"}, {10000000, "badge6"}, {99999999.0f, "badge6"}};
  for (const auto& c : cases) {
    auto s = Modules.GetBadgesSprite(c.score);
    // A null sprite, the result below 1000, is compared as an empty name.
    EXPECT_EQ(s ? s->name : std::string(), c.badge) << c.score;
  }
  ResetModulesToDefaults();
}

}  // namespace
}  // namespace vt::test

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/time/time.h"

namespace vt::test {
namespace {

TEST(ModulesSoundTest, CoinSoundsRiseInPitchInQuickSuccessionAndShareThePool) {
  AudioSystem audio({.output = AudioOutput::kSilent});
  Engine engine;
  engine.AddSystem(&audio);
  ResetModulesToDefaults();
  SceneObject* pool = engine.CreateObject("Pool");
  for (int i = 0; i < 2; ++i) {
    auto* s = engine.CreateObject("Source", pool)->AddComponent<AudioSource>();
    // The sources must be idle at the start, so that only PlayAudioClipFree can set them playing.
    s->playOnEnable = false;
    Modules.audioSource.emplace_back(s);
  }
  // 22050 samples at 22050 Hz last one second, longer than the gaps between most steps, so the
  // first source is still busy when the next coin arrives.
  auto coin = AudioClipRef(AudioClip::FromPcm("coin", 22050, 1, std::vector<std::int16_t>(22050, 1000)), "coin");

  // (seconds into the run, pitch after the call; -1: dropped, under 0.1 s after the last)
  const struct {
    // An accepted sound soon after the last raises the pitch by 0.04, from 0.75 up to a cap of
    // 0.95. The gap of 0.6 s before the last step starts the climb again at 0.75.
    double at;
    float pitch;
  } steps[] = {{0.2, 0.75f}, {0.25, -1}, {0.35, 0.79f}, {0.5, 0.83f}, {0.65, 0.87f}, {0.8, 0.91f},
               {0.95, 0.95f}, {1.1, 0.95f}, {1.7, 0.75f}};
  // The clock moves in steps of 0.05 s. The small slack keeps a rounding error from adding one
  // tick too many.
  for (const auto& s : steps) {
    while (Time::time + 1e-9 < s.at) engine.Tick(0.05);
    const float before = Modules.oldTimePlayCoin;
    Modules.PlayAudioClipFree(coin, true);
    // A dropped call must leave the time stamp alone, so that the wait is counted from the last
    // sound that was accepted.
    if (s.pitch < 0) EXPECT_EQ(Modules.oldTimePlayCoin, before) << s.at;
    else EXPECT_NEAR(Modules.pitchCoin, s.pitch, 1e-5) << s.at;
  }
  EXPECT_TRUE(Modules.audioSource[0]->isPlaying());
  EXPECT_TRUE(Modules.audioSource[1]->isPlaying()) << "a busy first source sends the next sound to the second";

  Modules.volumeAction = 0;
  // The source is stopped first, since the coin sound from above could otherwise still be playing
  // and hide the effect of the mute.
  Modules.audioSource[0]->Stop();
  Modules.PlayAudioClipFree(coin, false);
  EXPECT_FALSE(Modules.audioSource[0]->isPlaying()) << "effects muted";

  Modules.volumeBackground = 0;
  SceneObject* cam = engine.CreateObject("Camera");
  // The camera has no AudioSource yet, so the call has to add one. With the music volume at 0 the
  // loop is still set up, only silent.
  Modules.PlayAudioClipLoop(coin, cam, true, false);
  auto* loop = cam->GetComponent<AudioSource>();
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->loop);
  EXPECT_EQ(loop->volume, 0.0f);
  Modules.StopAudioClipLoop(cam);
  EXPECT_FALSE(loop->isPlaying());
  ResetModulesToDefaults();
}

}  // namespace
}  // namespace vt::test

#include "engine/widgets/text.h"

namespace vt::test {
namespace {

// GetXScoreNow takes the multiplier from the published text, not from xPointPlayer. It skips the
// leading x, so "x12" gives 12, and a text without digits after it gives 0.
TEST(ModulesTextTest, TheMultiplierTextReadsBackAndShortTextsReadZero) {
  Engine engine;
  ResetModulesToDefaults();
  EXPECT_EQ(Modules.GetXScoreNow(), 0) << "no text published";
  auto* text = engine.CreateObject("XPoint")->AddComponent<Text>();
  Modules.textXPointPlay = text;
  Modules.xPointPlayer = 12;
  Modules.UpdateXPointText();
  EXPECT_EQ(text->text, "x12");
  EXPECT_EQ(Modules.GetXScoreNow(), 12);
  for (const char* shortText : {"", "x"}) {
    text->SetText(shortText);
    EXPECT_EQ(Modules.GetXScoreNow(), 0) << '"' << shortText << '"';
  }
  ResetModulesToDefaults();
}

}  // namespace
}  // namespace vt::test
