#include "app/game_app.h"

#include "app/allocation_counter.h"
#include "app/demo_director.h"
#include "core/game_clips.h"
#include "core/register_game.h"
#include "core/modules.h"
#include "core/state_dump.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/device/device.h"
#include "engine/input/input_system.h"
#include "engine/net/http.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/render/display.h"
#include "engine/render/render_components.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preferences.h"
#include "engine/time/time.h"
#include "engine/widgets/register_widgets.h"
#include "localization/language_resources.h"
#include "localization/language_tables.h"
#include "localization/message_list_language.h"
#include "online/flag_pictures.h"
#include "online/get_country_player.h"
#include "runner/autoplay_bot.h"
#include "runner/hero_controller.h"
#include "runner/register_runner.h"
#include "runner/runner_input.h"
#include "world/create_pool_terrains.h"
#include "world/register_world.h"

#include <cstdio>
#include <fstream>

namespace vt {

namespace {
constexpr int kEffectSources = 12;
constexpr double kFixedFrame = 1.0 / 60.0;
// Seconds of play after which the frame loop is expected to allocate nothing more.
constexpr double kWarmUpSeconds = 20.0;


void MakeEffectsPool(Engine& engine) {
  SceneObject* pool = engine.CreateObject("EffectSources");
  engine.DontDestroyOnLoad(pool);
  Modules.audioSource.clear();
  for (int i = 0; i < kEffectSources; ++i) {
    auto* s = engine.CreateObject("Source", pool)->AddComponent<AudioSource>();
    s->playOnEnable = false;
    Modules.audioSource.emplace_back(s);
  }
}

bool WriteDump(const std::string& path) {
  std::ofstream out(path);
  out << DumpPlayerState().dump(2) << "\n";
  return static_cast<bool>(out);
}
}  // namespace

int RunGame(const CommandLine& cl) {
  std::string error;
  const std::filesystem::path dataDir = cl.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(cl.dataDir);
  SetDataDir(dataDir);
  device::SetDataDir(dataDir);
  if (!cl.deviceId.empty()) device::SetUniqueIdentifierOverride(cl.deviceId);
  Random::Global().SetSeed(cl.seed);
  if (!cl.server.empty()) Modules.SetServerHost(cl.server);

  if (!Preferences::Instance().Open(dataDir, &error)) std::fprintf(stderr, "velvetrack: %s\n", error.c_str());
  if (!LoadLanguageTables(ContentRoot() / "localization" / "tables", error)) Log("language tables: " + error);
  Modules.LoadDataSave();

  const bool fixedFrames = cl.headless || cl.offscreen;
  DisplayOptions displayOptions;
  displayOptions.width = cl.width;
  displayOptions.height = cl.height;
  displayOptions.mode = cl.headless ? DisplayMode::kHeadless : cl.offscreen ? DisplayMode::kOffscreen : DisplayMode::kWindow;
  Display display(displayOptions);
  if (!display.ok()) {
    std::fprintf(stderr, "velvetrack: %s\n", display.error().c_str());
    return 1;
  }
  AudioSystem audio({.output = cl.headless || cl.offscreen ? AudioOutput::kSilent : AudioOutput::kDevice});
  InputSystem input({.replayPath = cl.input, .recordPath = cl.record});
  if (!input.ok()) {
    std::fprintf(stderr, "velvetrack: %s\n", input.error().c_str());
    return 2;
  }
  AnimationSystem animation;

  Engine engine;
  engine.AddSystem(&display);
  engine.AddSystem(&input);
  engine.AddSystem(&Http::Instance());
  PhysicsSystem physics(engine);
  engine.AddSystem(&animation);
  engine.AddSystem(&audio);

  RegisterGameComponents();
  RegisterSoundBank();
  PublishGameClips(kLanguageSlotCount);
  Modules.listSpriteFlags = MakeFlagSprites();
  Modules.iconWorld = MakeWorldSprite();
  MakeLanguageResources();
  MakeEffectsPool(engine);

  RegisterDemoScene();
  const char* sceneName = cl.demo ? "Demo" : "MainGame";
  if (!engine.scenes().LoadSceneNow(sceneName)) {
    std::fprintf(stderr, "velvetrack: the main scene could not be loaded\n");
    return 1;
  }
  if (!engine.scenes().lastReport().ok())
    std::fprintf(stderr, "velvetrack: the main scene has content errors:\n%s",
                 engine.scenes().lastReport().Summary().c_str());
  if (SceneObject* poolObject = Modules.poolTerrains.get())
    if (auto* pool = poolObject->GetComponent<CreatePoolTerrains>()) pool->StartLoading();

  RunnerInput* runner = engine.FindObjectOfType<RunnerInput>();
  AutoplayBot* bot = nullptr;
  if (cl.autoplay && runner) {
    runner->autoStart = true;
    bot = runner->gameObject()->AddComponent<AutoplayBot>();
  }
  if (!cl.screenshot.empty()) display.RequestScreenshot(cl.screenshot, cl.atFrame);

  long long frames = cl.frames.value_or(-1);
  if (cl.seconds) frames = static_cast<long long>(*cl.seconds / kFixedFrame + 0.5);
  if (frames < 0 && !cl.screenshot.empty()) frames = cl.atFrame + 1;
  if (frames < 0 && fixedFrames) frames = 600;

  std::uint64_t allocationsAtWarmUp = 0;
  bool warm = false;
  float best = 0;
  long long frame = 0;
  for (; (frames < 0 || frame < frames) && !display.quitRequested(); ++frame) {
    const double dt = fixedFrames ? kFixedFrame : std::max(display.WaitForNextFrame(), 1e-4);
    engine.Tick(dt);
    best = std::max(best, Modules.scorePlayer);
    if (!warm && Time::time >= kWarmUpSeconds) {
      warm = true;
      allocationsAtWarmUp = AllocationCount();
    }
  }
  const std::uint64_t allocationsAfterWarmUp = warm ? AllocationCount() - allocationsAtWarmUp : 0;

  if (!cl.dumpState.empty() && !WriteDump(cl.dumpState)) {
    std::fprintf(stderr, "velvetrack: cannot write %s\n", cl.dumpState.c_str());
    return 1;
  }
  std::printf("velvetrack: %lld frames, %.1f s of game time in scene %s\n", frame, Time::time,
              engine.scenes().activeScene().c_str());
  if (runner)
    std::printf("  runs started: %d, best score of a run: %.0f, speed now %.3f, state %d\n", runner->runsStarted(), best,
                Modules.speedGame, static_cast<int>(Modules.statusGame));
  if (bot) std::printf("  bot moves: %d\n", bot->moves());
  if (warm && AllocationCountingOn()) std::printf("  heap allocations after %.0f s of warm-up: %llu\n", kWarmUpSeconds,
                        static_cast<unsigned long long>(allocationsAfterWarmUp));
  std::printf("  player: %d diamonds, %d keys, best score %.0f\n", Modules.totalCoin, Modules.totalKey,
              Modules.totalScore);
  if (!cl.screenshot.empty())
    std::printf("  screenshot %s: %s\n", cl.screenshot.c_str(),
                display.screenshotsWritten() > 0 ? "written" : display.screenshotError().c_str());
  return 0;
}

}  // namespace vt
