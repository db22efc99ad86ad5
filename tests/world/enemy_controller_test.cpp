// The chaser behind a runner that the tests move by hand: the delayed copy of the runner, the
// walks between the stations with their lines, and the real chaser's catch reaching the runner.

#include "core/modules.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/paths.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "engine/scene/data_loader.h"
#include "runner/hero_controller.h"
#include "tests/engine/engine_fixture.h"
#include "world/enemy_controller.h"
#include "world/register_world.h"

namespace vt::test {
namespace {

AudioClipRef Line(const char* name) {
  return AudioClipRef(AudioClip::FromPcm(name, 22050, 1, std::vector<std::int16_t>(2205, 1000)), name);
}

class EnemyTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetModulesToDefaults();
    RegisterWorldComponents();
    RegisterRenderComponents();
    engine.AddSystem(&animation);
    engine.AddSystem(&audio);
    // The runner stands still unless a test moves it: its own step needs a track.
    SceneObject* runner = engine.CreateObject("Hero");
    hero = runner->AddComponent<HeroController>();
    hero->SetEnabled(false);
    Modules.mainCharacter = runner;
    source = engine.CreateObject("Voice")->AddComponent<AudioSource>();
    source->playOnEnable = false;
    Modules.audioSource.emplace_back(source);
    Modules.audioPoNear = {Line("nearA"), Line("nearB")};
    Modules.audioPoFar = {Line("farA"), Line("farB")};
  }
  void TearDown() override {
    // The systems die before the engine, which still calls them while tearing down.
    engine.RemoveSystem(&audio);
    engine.RemoveSystem(&animation);
    ResetModulesToDefaults();
    EngineTest::TearDown();
  }
  /// A chaser with one model and stations at -3 and -20.
  EnemyController* MakeChaser() {
    SceneObject* o = engine.CreateObject("Chaser");
    engine.CreateObject("Body", o)->AddComponent<MeshRenderer>();
    auto* c = o->AddComponent<EnemyController>();
    c->pointZNear = -3;
    c->pointZFar = -20;
    return c;
  }
  SceneObject* chaserObject() const { return Modules.createEnemyLeft.get(); }
  bool Shown() const { return chaserObject()->GetComponentInChildren<MeshRenderer>()->enabled(); }
  float Z() const { return chaserObject()->transform().position().z; }
  /// The clip the voice source was last given, or "" when none.
  std::string Said() const { return source->clip ? source->clip->name() : ""; }

  AnimationSystem animation;
  AudioSystem audio{{.output = AudioOutput::kSilent}};
  HeroController* hero = nullptr;
  AudioSource* source = nullptr;
};

// The chaser repeats the runner's position and state timeDelayFollow frames late: nothing
// before the 10th frame of a run, the runner's first frame on the 10th.
TEST_F(EnemyTest, CopiesTheRunnerFromTheTenthFrame) {
  EnemyController* chaser = MakeChaser();
  chaser->pointX = 1;
  Modules.statusGame = StatusGame::play;
  chaser->ReStart(false);
  const Vec3 start = chaserObject()->transform().position();
  ASSERT_EQ(start, Vec3(1, 0, -3));
  for (int frame = 1; frame <= 12; ++frame) {
    // On frame n the runner stands at x = 2n, y = n, and jumps from the 3rd frame on.
    hero->transform().SetPosition({2.0f * frame, 1.0f * frame, 0});
    hero->statusHero = frame >= 3 ? StatusHero::jump : StatusHero::run;
    Frames(1);
    SCOPED_TRACE(frame);
    const Vec3 at = chaserObject()->transform().position();
    if (frame < 10) {
      EXPECT_EQ(at, start);
      continue;
    }
    const int copied = frame - 9;
    // x keeps the restart's offset from the runner (1 to its right), y the height difference (0).
    EXPECT_EQ(at, Vec3(2.0f * copied + 1, 1.0f * copied, -3));
    EXPECT_EQ(chaser->mesRunAniNow, copied >= 3 ? StatusHero::jump : StatusHero::run);
  }
}

struct StationCase {
  const char* name;
  int from;     // the level the run is at when the chaser is put at its station
  bool onBoat;  // a boat ride starts after that
  int to;       // the level then asked for
  int level;    // the level that results
  float target; // the station the chaser ends at
  const char* line;
};

// A change of level walks the chaser to the other station at 15 x game speed: near it is
// shown at once, far it is hidden once it arrives; it says the line of the player's language.
// Caught (0) it stays put, and on a boat no level below 2 takes.
TEST_F(EnemyTest, AChangeOfLevelWalksToTheOtherStation) {
  const StationCase cases[] = {
      {"far to near", 2, false, 1, 1, -3, "nearB"},
      {"near to far", 1, false, 2, 2, -20, "farB"},
      {"caught", 1, false, 0, 0, -3, ""},
      {"near on a boat", 2, true, 1, 2, -20, ""},
      {"caught on a boat", 2, true, 0, 2, -20, ""},
  };
  EnemyController* chaser = MakeChaser();
  Modules.statusGame = StatusGame::play;
  Modules.speedGame = 1.2f;
  Modules.indexLanguage = 1;
  const float step = 15 * 1.2f / 60;
  for (const StationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Modules.useBoat = false;
    Modules.distanceEnemy(c.from);
    chaser->ReStart(false);
    Frames(1);
    const float from = Z();
    EXPECT_EQ(Shown(), c.from < 2);
    source->clip = {};
    Modules.useBoat = c.onBoat;
    Modules.distanceEnemy(c.to);
    EXPECT_EQ(Modules.distanceEnemy(), c.level);
    Frames(1);
    if (c.target == from) {
      EXPECT_EQ(Z(), from) << "no walk";
      EXPECT_FALSE(chaser->mesMoveNearFar);
    } else {
      EXPECT_NEAR(Z(), from + (c.target > from ? step : -step), 1e-4f);
      EXPECT_TRUE(Shown()) << "seen on the way";
    }
    EXPECT_EQ(Said(), c.line);
    // 17 units at 18 units a second: there in less than a second.
    Frames(60);
    EXPECT_EQ(Z(), c.target);
    EXPECT_FALSE(chaser->mesMoveNearFar);
    EXPECT_EQ(Shown(), c.level < 2);
  }
}

// The lines are the language's own, kept quiet on the bonus road and in the temple, and a
// language without a line says nothing.
TEST_F(EnemyTest, TheLinesFollowTheLanguageAndKeepQuietInTheSpecialSections) {
  const struct {
    const char* name;
    int language;
    bool bonusRoad, temple;
    const char* line;
  } cases[] = {
      {"first language", 0, false, false, "nearA"},
      {"on the bonus road", 0, true, false, ""},
      {"in the temple", 1, false, true, ""},
      {"a language without a line", 5, false, false, ""},
  };
  EnemyController* chaser = MakeChaser();
  Modules.statusGame = StatusGame::play;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Modules.useBonus = Modules.useTemple = false;
    Modules.distanceEnemy(2);
    chaser->ReStart(false);
    source->clip = {};
    Modules.indexLanguage = c.language;
    Modules.useBonus = c.bonusRoad;
    Modules.useTemple = c.temple;
    Modules.distanceEnemy(1);
    Frames(1);
    EXPECT_EQ(Said(), c.line);
  }
}

// The chaser's end clip follows how the runner fell: caught, it plays its catch with the
// catch's sound from its near station, even when it had not walked in yet; a crash of the
// runner's own makes the chaser stop where it is; a missing clip plays nothing.
TEST_F(EnemyTest, TheEndOfARunPlaysTheClipOfTheFall) {
  EnemyController* chaser = MakeChaser();
  auto* anim = chaserObject()->AddComponent<Animation>();
  chaser->aniEnemy = anim;
  const auto clip = [](const char* name, const char* wrap) {
    std::vector<std::string> errors;
    return AssetRef<AnimationClip>(
        AnimationClip::FromJson(Json{{"length", 1.0}, {"wrap", wrap}, {"curves", Json::array()}}, name, errors), name);
  };
  chaser->aniRun = clip("run", "loop");
  chaser->aniAttack = clip("catch", "once");
  chaser->aniStan = clip("stand", "once");
  chaser->audioCatch = Line("catchCry");
  const struct {
    const char* name;
    StatusHero fall;
    bool far;  // the chaser is still out of sight
    bool withClips;
    const char* playing;
    const char* sound;
  } cases[] = {
      {"caught", StatusHero::fallC, false, true, "catch", "catchCry"},
      {"caught before it walked in", StatusHero::fallC, true, true, "catch", "catchCry"},
      {"thrown back", StatusHero::fallB, false, true, "stand", ""},
      {"crashed while it was far", StatusHero::fallA, true, true, "stand", ""},
      {"caught without a catch clip", StatusHero::fallC, false, false, "run", "catchCry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.withClips) chaser->aniAttack = {};
    Modules.statusGame = StatusGame::play;
    hero->statusHero = StatusHero::run;
    Modules.distanceEnemy(c.far ? 2 : 1);
    chaser->ReStart(false);
    Frames(2);
    ASSERT_TRUE(anim->IsPlaying("run"));
    source->clip = {};
    Modules.statusGame = StatusGame::over;
    hero->statusHero = c.fall;
    if (c.fall == StatusHero::fallC) Modules.distanceEnemy(0);
    Frames(1);
    EXPECT_TRUE(chaser->overGame);
    EXPECT_TRUE(anim->IsPlaying(c.playing));
    EXPECT_EQ(Said(), c.sound);
    const bool near = c.fall == StatusHero::fallC || !c.far;
    EXPECT_EQ(Z(), near ? -3 : -20);
    EXPECT_EQ(Shown(), near);
    // Once the end clip is over the chaser does not run again.
    Frames(90);
    if (c.withClips) {
      EXPECT_FALSE(anim->isPlaying());
    }
  }
}

// The real chaser at its near station: its catch lunges until its hands reach the runner's
// back (the runner of the game is 1.04 deep, its back at z = -0.52, its middle at 0) without
// its body passing into the runner, and keeps every part above the ground.
TEST_F(EnemyTest, TheCatchReachesTheRunnerFromTheNearStation) {
  // The chaser names its catch sound from the bank.
  RegisterSoundBank();
  LoadReport report;
  SceneObject* o = BuildObject(Json{{"prefab", "world/chaser_run"}}, nullptr, report, "chaser_run");
  ASSERT_TRUE(report.ok()) << report.Summary();
  auto* chaser = o->GetComponent<EnemyController>();
  ASSERT_NE(chaser, nullptr);
  ASSERT_TRUE(chaser->aniAttack);
  Modules.distanceEnemy(1);
  chaser->ReStart(true);
  EXPECT_EQ(o->transform().position().z, chaser->pointZNear);
  chaser->CallAniNew(chaser->aniAttack, StatusHero::fallC, false, 1, 0, -1);
  const float back = -0.52f;
  float reach = -100, hips = -100, lowest = 100;
  for (int frame = 0; frame * (1 / 60.0f) <= chaser->aniAttack->length / chaser->numEditSpeed; ++frame) {
    Frames(1);
    for (const char* hand : {"LeftHand", "RightHand"}) reach = std::max(reach, o->FindDescendant(hand)->transform().position().z);
    hips = std::max(hips, o->FindDescendant("Hips")->transform().position().z);
    for (const char* part : {"LeftFootTip", "RightFootTip", "LeftHand", "RightHand", "Hips"})
      lowest = std::min(lowest, o->FindDescendant(part)->transform().position().y);
  }
  EXPECT_GT(reach, back - 0.2f) << "the hands reach the runner's back";
  EXPECT_LT(reach, 0) << "the hands grab the back, not through the runner";
  EXPECT_LT(hips, back - 0.4f) << "the body stays behind the runner";
  // The chaser stands where the runner does, on the ground at 0.
  EXPECT_GE(lowest, -0.12f) << "above the ground";
}

}  // namespace
}  // namespace vt::test
