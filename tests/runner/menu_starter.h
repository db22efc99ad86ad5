#pragma once
// The start and end of a run on a hand-built track, which has no main page: in the menu Return
// (or Space) starts a run, or one starts by itself with autoStart; after a crash the menu comes
// back a little later. The run's keys are read by the run's controls, as in the game.

#include "core/modules.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "runner/hero_controller.h"
#include "ui/run_controls.h"
#include "world/enemy_controller.h"
#include "world/terrain_controller.h"

namespace vt::test {

class MenuStarter : public Component {
  VT_COMPONENT(MenuStarter)
 public:
  static constexpr int kExecutionOrder = -100;

  /// Seconds after a crash before the menu returns.
  float returnToMenuAfter = 2.0f;
  /// Starts a run at once and again after each crash.
  bool autoStart = false;

  static void DeclareMethods(MethodTable<MenuStarter>& m) {
    m.Add<&MenuStarter::StartRun>("StartRun");
    m.Add<&MenuStarter::BackToMenu>("BackToMenu");
  }
  void Start() override {
    if (!RunControls::Find()) gameObject()->AddComponent<RunControls>();
    BackToMenu();
  }
  void Update() override {
    if (Modules.statusGame == StatusGame::menu &&
        (Input::GetKeyDown(Key::kReturn) || Input::GetKeyDown(Key::kSpace)))
      StartRun();
    if (Modules.statusGame == StatusGame::over && !endScheduled_) {
      endScheduled_ = true;
      Invoke("BackToMenu", returnToMenuAfter);
    }
  }
  void BackToMenu() {
    endScheduled_ = false;
    Modules.ResetGame();
    if (auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get())) terrain->ResetTerrain();
    if (HeroController* hero = Hero()) {
      hero->transform().SetPosition({0, 0.5f, 0});
      hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
    }
    if (EnemyController* chaser = EnemyController::Find()) chaser->ReStart(true);
    if (autoStart) Invoke("StartRun", 0.5f);
  }
  void StartRun() {
    HeroController* hero = Hero();
    if (Modules.statusGame != StatusGame::menu || !hero) return;
    Modules.statusGame = StatusGame::play;
    hero->ReStart(0);
    if (EnemyController* chaser = EnemyController::Find()) chaser->ReStart(false);
    ++runsStarted_;
  }
  int runsStarted() const { return runsStarted_; }

 private:
  static HeroController* Hero() {
    SceneObject* hero = Modules.mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
  }
  bool endScheduled_ = false;
  int runsStarted_ = 0;
};

}  // namespace vt::test
