#include "ui/runner_input.h"

#include "core/modules.h"
#include "engine/input/input.h"
#include "progression/reward_popup.h"
#include "progression/task_data.h"
#include "runner/hero_controller.h"
#include "ui/run_controls.h"
#include "ui/task_list_box.h"
#include "world/camera_controller.h"
#include "world/create_pool_terrains.h"
#include "world/enemy_controller.h"
#include "world/terrain_controller.h"

namespace vt {

void RunnerInput::Reflect(FieldVisitor& v) {
  v.Field("returnToMenuAfter", returnToMenuAfter);
  v.Field("autoStart", autoStart);
  v.Field("hero", hero);
}

void RunnerInput::DeclareMethods(MethodTable<RunnerInput>& m) {
  m.Add<&RunnerInput::StartRun>("StartRun");
  m.Add<&RunnerInput::BackToMenu>("BackToMenu");
}

HeroController* RunnerInput::Hero() const {
  SceneObject* hero = Modules.mainCharacter.get();
  return hero ? hero->GetComponent<HeroController>() : nullptr;
}

void RunnerInput::Awake() {
  if (hero) Modules.mainCharacter = hero.get();
}

void RunnerInput::Start() {
  // Scenes and tests put together before the run's controls had a place of their own get
  // them here.
  if (!RunControls::Find()) gameObject()->AddComponent<RunControls>();
}

void RunnerInput::BackToMenu() {
  endScheduled_ = false;
  Modules.ResetGame();
  // The menu shows: the pages finished in the run are paid now (the main page does this once
  // it exists).
  TaskData::PayPendingPageRewards();
  if (auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get())) terrain->ResetTerrain();
  if (HeroController* hero = Hero()) {
    hero->transform().SetPosition({0, 0.5f, 0});
    hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
  }
  // The chaser waits in the menu at its station behind the runner.
  if (EnemyController* chaser = EnemyController::Find()) {
    chaser->ReStart(true);
    chaser->CallAniMenu(chaser->aniIdleStart, 1.0f);
  }
  if (autoStart) Invoke("StartRun", 0.5f);
}

void RunnerInput::StartRun() {
  if (Modules.statusGame != StatusGame::menu) return;
  HeroController* hero = Hero();
  if (!hero) return;
  Modules.statusGame = StatusGame::play;
  if (CameraController* cam = camera_.get()) cam->CallStart();
  hero->ReStart(0);
  if (EnemyController* chaser = EnemyController::Find()) chaser->ReStart(false);
  ++runsStarted_;
}

void RunnerInput::Update() {
  if (!ready_) {
    // The menu waits for the track pieces to be pooled.
    SceneObject* poolObject = Modules.poolTerrains.get();
    auto* pool = poolObject ? poolObject->GetComponent<CreatePoolTerrains>() : nullptr;
    if (pool && !pool->complete()) {
      // Nothing to stand on yet: the runner waits out of the world.
      if (SceneObject* h = hero.get(); h && h->activeSelf()) h->SetActive(false);
      return;
    }
    ready_ = true;
    if (SceneObject* h = hero.get(); h && !h->activeSelf()) h->SetActive(true);
    BackToMenu();
    return;
  }
  const PointerState& p = Input::pointer();
  if (Modules.statusGame == StatusGame::menu) {
    // A press on the interface (a button, a dialog) is its own, not a tap to play.
    if (p.phase == PointerPhase::kDown) pressOnInterface_ = PointerOnInterface(p.position);
    // An open dialog or reward takes the keys and taps.
    if (TaskListBox::IsOpen() || CurrentRewardPopup()) return;
    const bool tap = p.phase == PointerPhase::kUp && !pressOnInterface_;
    const bool pad = Input::GetPadButtonDown(PadButton::kA) || Input::GetPadButtonDown(PadButton::kStart);
    if (Input::GetKeyDown(Key::kSpace) || Input::GetKeyDown(Key::kReturn) || tap || pad) StartRun();
    return;
  }
  if (Modules.statusGame == StatusGame::over) {
    if (!endScheduled_) {
      endScheduled_ = true;
      Invoke("BackToMenu", returnToMenuAfter);
    }
    return;
  }
}

}  // namespace vt
