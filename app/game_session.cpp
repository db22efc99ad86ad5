/*
 * Brings one game up in a fixed order and then advances it frame by frame. The constructor applies
 * the data folder, device id, seed and server first, then builds the display, audio, input,
 * animation and physics around one engine, and loads the scene last. A display, input or scene
 * failure stores its message in error_ and returns at once, leaving the later steps undone. After
 * a display or input failure engine_ is still null, so check ok() before calling Tick. Effect
 * sources and flag sprites are shared through the global Modules.
 */
#include "app/game_session.h"

#include "app/autoplay_bot.h"
#include "app/command_line.h"
#include "app/demo_director.h"
#include "core/game_clips.h"
#include "core/game_identity.h"
#include "core/modules.h"
#include "core/register_game.h"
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
#include "engine/physics/physics_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preferences.h"
#include "engine/time/time.h"
#include "localization/language_resources.h"
#include "localization/language_tables.h"
#include "online/flag_pictures.h"
#include "platform/desktop_actions.h"
#include "ui/page_main_game.h"
#include "world/create_pool_terrains.h"

namespace vt {

namespace {
constexpr int kEffectSources = 12;

// The pool is marked to outlive scene loads because it is built before the main scene is loaded.
// Modules is global, so the list is cleared first; a second session in the same process would
// otherwise keep entries from the earlier one.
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
}  // namespace

GameSession::GameSession(const GameSessionOptions& o) {
  ApplyGameIdentity();
  std::string error;
  const std::filesystem::path dataDir = o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir);
  SetDataDir(dataDir);
  device::SetDataDir(dataDir);
  if (!o.deviceId.empty()) device::SetUniqueIdentifierOverride(o.deviceId);
  Random::Global().SetSeed(o.seed);
  // kServiceOff sets an empty host and any other non-empty value becomes the host, while an empty
  // option leaves the host as it was.
  if (o.server == kServiceOff) Modules.SetServerHost("");
  else if (!o.server.empty()) Modules.SetServerHost(o.server);

  // Neither of these failures sets error_: they are logged and the start continues.
  if (!Preferences::Instance().Open(dataDir, &error)) Log(error);
  if (!LoadLanguageTables(ContentRoot() / "localization" / "tables", error)) Log("language tables: " + error);
  Modules.LoadDataSave();

  DisplayOptions displayOptions;
  displayOptions.title = kGameTitle;
  displayOptions.width = o.width;
  displayOptions.height = o.height;
  displayOptions.mode = o.mode;
  display_ = std::make_unique<Display>(displayOptions);
  if (!display_->ok()) {
    error_ = display_->error();
    return;
  }
  // Sharing takes its picture and its clipboard from this window.
  Display* display = display_.get();
  // The hooks hold a raw pointer to the display this session owns, so they must not outlive it. A
  // true result from the picture hook means only that a shot was requested for the next frame, not
  // that the file exists yet.
  SetDesktopHooks({[display](const std::filesystem::path& picture) {
                     if (display->mode() == DisplayMode::kHeadless) return false;
                     display->RequestScreenshot(picture.string(), Time::frameCount + 1);
                     return true;
                   },
                   [display](const std::string& text) { return display->CopyToClipboard(text); }});
  // Only the windowed mode opens a sound device; offscreen and headless runs stay silent.
  const bool silent = o.mode != DisplayMode::kWindow;
  audio_ = std::make_unique<AudioSystem>(AudioSystemDef{.output = silent ? AudioOutput::kSilent : AudioOutput::kDevice});
  input_ = std::make_unique<InputSystem>(InputSystemDef{.replayPath = o.replayPath, .recordPath = o.recordPath});
  if (!input_->ok()) {
    error_ = input_->error();
    return;
  }
  animation_ = std::make_unique<AnimationSystem>();

  // The engine is given raw pointers to the systems. It is declared after them in the class, so it
  // is destroyed before them, and physics_, which takes the engine by reference, goes before the
  // engine.
  engine_ = std::make_unique<Engine>();
  engine_->AddSystem(display_.get());
  engine_->AddSystem(input_.get());
  Http::Instance().Configure({.userAgent = "velvetrack/1"});
  engine_->AddSystem(&Http::Instance());
  physics_ = std::make_unique<PhysicsSystem>(*engine_);
  engine_->AddSystem(animation_.get());
  engine_->AddSystem(audio_.get());

  // Component types, sounds, clips and sprites are put in place before LoadSceneNow, so that
  // objects made during the load can find them.
  RegisterGameComponents();
  RegisterSoundBank();
  PublishGameClips(kLanguageSlotCount);
  Modules.listSpriteFlags = MakeFlagSprites();
  Modules.iconWorld = MakeWorldSprite();
  MakeLanguageResources();
  MakeEffectsPool(*engine_);

  RegisterDemoScene();
  if (!engine_->scenes().LoadSceneNow(o.demo ? "Demo" : "MainGame")) {
    error_ = "the main scene could not be loaded";
    return;
  }
  contentErrors_ = engine_->scenes().lastReport().Summary();
  if (SceneObject* poolObject = Modules.poolTerrains.get())
    if (auto* pool = poolObject->GetComponent<CreatePoolTerrains>()) pool->StartLoading();
  // The bot taps to play and moves through the keys, as a player does.
  if (o.autoplay && page()) bot_ = engine_->CreateObject("AutoplayBot")->AddComponent<AutoplayBot>();
}

// Drops the hooks while display_ is still alive, since members are destroyed only after this body.
GameSession::~GameSession() { SetDesktopHooks({}); }

AutoplayBot* GameSession::bot() const { return bot_.get(); }

// Searches on each call instead of keeping a pointer, and gives null when the constructor stopped
// before making the engine.
PageMainGame* GameSession::page() const { return engine_ ? engine_->FindObjectOfType<PageMainGame>() : nullptr; }

void GameSession::Tick(double seconds) { engine_->Tick(seconds); }

}  // namespace vt
