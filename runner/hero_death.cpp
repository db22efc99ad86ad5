// Crashes and the end of a run: the kinds of crash with their falls, the hand-over to the
// continue dialog, the crack screen, the stop of the game, and a fall out of the world.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "progression/task_data.h"
#include "world/camera_controller.h"

namespace vt {

namespace {
// Below this height nothing of the track is left (its lowest surface, the water, lies 2.5
// under the ground): the runner has left the world.
constexpr float kFellBelow = -10;
// The camera holds tight to the runner, without smoothing, while it is thrown back.
constexpr float kThrownFollowTime = 0.01f;

struct DeathKind {
  TypeFalling kind;
  const char* name;
  StatusHero statusHero;
  ClipRef HeroController::*clip;
  TypeAniRun state;
  /// Seconds of the fall before the continue dialog.
  float delay;
};

const DeathKind kDeathKinds[] = {
    {TypeFalling::front, "front", StatusHero::fallA, &HeroController::aniDieFront, TypeAniRun::dieFront, 1},
    {TypeFalling::back, "back", StatusHero::fallA, &HeroController::aniDieBack, TypeAniRun::dieBack, 1},
    {TypeFalling::backScene, "backScene", StatusHero::fallB, &HeroController::aniDieBackScene,
     TypeAniRun::dieBackScene, 2},
    {TypeFalling::policeCatch, "policeCatch", StatusHero::fallC, &HeroController::aniDieCatch, TypeAniRun::dieCatch,
     3},
};

const DeathKind& KindOf(TypeFalling kind) {
  for (const DeathKind& k : kDeathKinds)
    if (k.kind == kind) return k;
  return kDeathKinds[static_cast<int>(TypeFalling::back)];
}

void Hide(const Ref<SceneObject>& o) {
  if (SceneObject* p = o.get()) p->SetActive(false);
}
}  // namespace

void EndRunWithoutContinue() {
  // Each step waits for its dialog when the page has one; without it the chain goes on.
  if (Modules.bonusFirst < 1) {
    Modules.ShowBonusFirst();
    if (Modules.bonusFirstBox) return;
  }
  if (Modules.winRunning != 0) {
    Modules.ShowMessageWinRunning();
    if (Modules.resultOnlineBox) return;
  }
  Modules.HandleGameOver();
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
  // One crash per run: the bounce step still runs while the run is over.
  if (Modules.statusGame == StatusGame::stop || Modules.statusGame == StatusGame::over) return;
  TypeFalling kind = Modules.useBoat ? TypeFalling::backScene : typeDie;
  if (kind == TypeFalling::policeCatch) {
    const auto below = Physics::Raycast(RayOrigin(), {0, -1, 0});
    if (below && below->tag() == "WaterSurface") {
      kind = TypeFalling::backScene;
      Modules.distanceEnemy(2);
    }
  }
  if (SceneObject* e = effectStunned.get()) e->SetActive(false);
  LoseRide(false);
  Modules.useBoat = false;
  // A crash on the bonus road or in the temple ends the section, not the run; those sections
  // bring their own ending.

  mesStartJump = false;
  doneJumpHero = true;
  SetBackObjectFollow();
  HandleBackHero(1.0f);
  CancelInvoke();

  const DeathKind& k = KindOf(kind);
  statusHero = k.statusHero;
  CallAniNew(this->*k.clip, k.state, false, 1.0f, 0, -1);
  if (kind == TypeFalling::backScene) {
    if (CameraController* cam = Camera()) cam->timeFollow = kThrownFollowTime;
  } else if (kind == TypeFalling::policeCatch) {
    TaskData::Report(TaskEvent::fatalCrash);
    Modules.distanceEnemy(0);
  }
  Hide(Modules.panelChallenge);
  Modules.statusGame = StatusGame::over;
  Modules.endedRun = k.name;
  Modules.endedBy = lastHit_;
  // Without a continue dialog there is nothing to wait for: the run ends at once, while the
  // fall plays on.
  Invoke("ShowBoxSaveMe", Modules.mesSaveMeBox ? k.delay : 0.0f);
}

void HeroController::ShowBoxSaveMe() {
  if (Modules.statusGame != StatusGame::over) return;
  // Interstitial adverts come with their manager.
  if (SceneObject* box = Modules.mesSaveMeBox.get()) {
    box->SetActive(true);
    if (auto* a = box->GetComponent<Animator>()) a->SetTrigger("TriOpen");
    box->SendMessage("StartShowMessage");
    return;
  }
  EndRunWithoutContinue();
}

void HeroController::ShowPanelCrack() {
  SceneObject* panel = Modules.panelCrackGlass.get();
  if (!panel || panel->activeSelf()) return;
  panel->SetActive(true);
  Modules.PlayAudioClipFree(Modules.audioBrokenGlass, false);
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

void HeroController::SetStopGame() {
  SetRigibodyNormal();
  CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0, 1.0f);
  statusHero = StatusHero::fallB;
  Modules.statusGame = StatusGame::stop;
  Hide(Modules.panelBGEffectBonus);
  CancelInvoke();
}

void HeroController::SetBackObjectFollow() {
  if (CameraController* cam = Camera()) cam->ResetDeltaPoint();
  usingNextGate = false;
}

void HeroController::CheckFellOut() {
  if (Modules.statusGame != StatusGame::play) return;
  // The bonus road and the temple put a fallen runner back on the track themselves.
  if (Modules.useBonus || Modules.useTemple) return;
  if (transform().position().y >= kFellBelow) return;
  Modules.statusGame = StatusGame::over;
  Modules.endedRun = "fell";
  Modules.endedBy.clear();
  CancelInvoke();
  Modules.HandleGameOver();
}

}  // namespace vt
