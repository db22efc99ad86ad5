// The bot plays through the game's keys: on a small track whose chunks close two lanes, or put
// low or raised bars across every lane, it goes around, jumps and rolls, and the run goes on;
// the same track without the bot ends the run against an obstacle.

#include "app/autoplay_bot.h"
#include "core/register_game.h"
#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "tests/runner/menu_starter.h"
#include "tests/world/world_fixture.h"
#include "world/barrier_information.h"

#include <functional>

namespace vt::test {
namespace {

class AutoplayBotTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RegisterGameComponents();
    Input::Reset();
  }

  /// A box across `lanes` of a chunk: `bottom` to `top` high, 1 deep, at the chunk's middle.
  void Bar(const std::string& code, std::initializer_list<int> lanes, float bottom, float top) {
    for (const Ref<SceneObject>& t : pool->listTypeTerrain)
      if (t->GetComponent<TerrainInformation>()->codeTerrain == code)
        for (int lane : lanes) {
          SceneObject* bar = engine.CreateObject("Bar" + std::to_string(lane), t.get());
          bar->SetLayer(Layers::NameToLayer("MCG-Barrier"));
          bar->SetTag("Barrier");
          bar->transform().SetLocalPosition({5.0f * static_cast<float>(lane), 0.5f * (bottom + top), 0});
          bar->transform().SetLocalScale({3.4f, top - bottom, 1});
          bar->AddComponent<BoxCollider>();
          bar->AddComponent<BarrierInformation>();
        }
  }

  /// Open chunks between ones that close the middle and right lanes (W), the left and middle
  /// ones (V), and put low (L) and raised (R) bars across the track; `bars` adds them.
  void BuildTrack(const std::function<void()>& bars) {
    std::vector<ChunkSpec> chunks;
    for (const char* code : {"O", "W", "V", "L", "R"}) chunks.push_back({.code = code, .length = 40});
    BuildWorld(chunks, {{"O", "W", "O", "V", "O", "L", "O", "R", "O", "W", "O", "V"}}, {0});
    bars();
    // The pool took its clones before the bars were added: build it again from the templates.
    pool->listUseTerrain.clear();
    pool->StartLoading();
    for (int i = 0; i < 2000 && !pool->complete(); ++i) engine.Tick(0.02);
  }

  /// A runner started from the menu by itself, and the bot when `withBot`.
  void StartRun(bool withBot) {
    HeroController* h = MakeHero();
    // A roll lasts as long as its clip plays.
    h->aniHero = h->gameObject()->AddComponent<Animation>();
    auto roll = std::make_shared<AnimationClip>();
    roll->name = "roll";
    roll->length = 1.8f;
    h->aniDownNormal = {ClipRef(roll, roll->name)};
    Modules.terrainController = terrain;
    SceneObject* o = engine.CreateObject("Input");
    auto* input = o->AddComponent<MenuStarter>();
    input->autoStart = true;
    if (withBot) bot = o->AddComponent<AutoplayBot>();
    runner = input;
  }

  /// Frames of play with the input read at the start of each, as the game's loop does.
  void Play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Input::BeginFrame();
      engine.Tick(1.0 / 60);
      if (Modules.statusGame == StatusGame::over) return;
    }
  }

  MenuStarter* runner = nullptr;
  AutoplayBot* bot = nullptr;
};

TEST_F(AutoplayBotTest, GoesAroundJumpsAndRollsThroughTheKeys) {
  BuildTrack([this] {
    Bar("W", {0, 1}, 0, 8);
    Bar("V", {-1, 0}, 0, 8);
    Bar("L", {-1, 0, 1}, 0, 1.2f);
    Bar("R", {-1, 0, 1}, 1.7f, 8);
  });
  StartRun(true);
  Play(1);
  ASSERT_EQ(Modules.statusGame, StatusGame::play);
  Play(30);
  EXPECT_EQ(Modules.statusGame, StatusGame::play)
      << "after " << bot->moves() << " moves: " << Modules.endedRun << " on " << Modules.endedBy << " at " << Time::time;
  EXPECT_EQ(runner->runsStarted(), 1);
  EXPECT_GE(bot->moves(), 4);
  EXPECT_EQ(bot->blindPlans(), 0);
}

TEST_F(AutoplayBotTest, WithoutTheBotTheSameTrackEndsTheRun) {
  BuildTrack([this] { Bar("W", {0, 1}, 0, 8); });
  StartRun(false);
  Play(31);
  EXPECT_EQ(Modules.statusGame, StatusGame::over);
}

}  // namespace
}  // namespace vt::test
