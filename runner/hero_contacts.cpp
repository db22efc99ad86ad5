// Contacts of the runner: the start of a contact (classified, then landing, a side hit, a crash
// or a stumble), the side reaction, and the end of a contact (running off an edge).

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/base/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/scene/engine.h"
#include "engine/scene/layers.h"
#include "engine/time/time.h"
#include "progression/task_data.h"
#include "world/camera_controller.h"
#include "world/track_queries.h"

namespace vt {

namespace {
// A splash sits this far above the water's top.
constexpr float kSplashLift = 0.1f;

bool OnTrainRoof(const BarrierInformation* bi) {
  const SceneObject* root = bi ? bi->parentBarrier.get() : nullptr;
  return root && (root->tag() == "GroundTrain" || root->tag() == "MonoTrain");
}
}  // namespace

void HeroController::OnCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  if (onlyShowMenu > 0 || !other) return;
  const Vec3 hero = transform().position();
  const StatusGame status = Modules.statusGame;

  // A crashed runner falling into water splashes and disappears.
  if (status == StatusGame::over && statusHero == StatusHero::fallA && other->tag() == "WaterSurface") {
    if (const SceneObject* splash = Modules.parWaterDown.get()) {
      const Transform& w = other->transform();
      Instantiate(*splash, nullptr, Vec3{hero.x, w.position().y + w.lossyScale().y * 0.5f + kSplashLift, hero.z});
    }
    if (auto* shadow = gameObject()->GetComponentInChildren<BlobShadow>(true)) shadow->SetEnabled(false);
    gameObject()->SetActive(false);
    return;
  }

  const BarrierInformation* bi = BarrierOf(other);
  // Just after a continue the runner stands where it crashed: only the side walls count.
  const bool grace = RoundToInt(hero.x) == 0 &&
                     static_cast<float>(Time::time) - Modules.timeSaveMeLatest < Modules.timeSaveMeAllow;
  if (grace && !(bi && bi->IsWall())) return;

  if (status != StatusGame::play && status != StatusGame::flyScene) {
    checkEnterExitCol = other;
    return;
  }
  doneJumpHero = true;
  if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

  lastHit_ = HitName(other);
  ClassifyContact(collision);
  // Flights pass through everything.
  if (FlightActive()) return;
  // Water starts the boat ride and other ground ends it; both come with the rides.

  bool wallRide = false;
  switch (typeCollider) {
    case TypeCollider::bottom:
      // The balloon and fly-cam landings come with the rides.
      if (checkFalling && status != StatusGame::flyScene) HandleLanding(bi, other);
      break;
    case TypeCollider::left:
    case TypeCollider::right:
      wallRide = HandleSideContact(bi);
      break;
    case TypeCollider::front:
      if (Modules.useSkis) {
        LoseRide(bi && bi->typeBarrier == TypeBarrier::alwaysFall);
      } else if (bi || other->layer() == Layers::NameToLayer("MCG-Terrain")) {
        // A face of the track itself that is too high to step onto stops the runner as a
        // barrier would: held on its spot, it would be shoved into the ground otherwise.
        Modules.PlayAudioClipFree(Modules.audioColliderDie, false);
        ColliderWithBarrier(bi ? bi->typeFalling : TypeFalling::front);
      }
      break;
    case TypeCollider::slower:
      if (!Modules.useBoat && !Modules.useSkis) {
        CallAniNew(Pick(aniStumble), TypeAniRun::stumble, false, 1.0f, 0, -1);
        stumbleSlow = true;
        ColliderObjectSlowSpeed(0.5f);
      }
      break;
    case TypeCollider::top: break;
  }
  if (!wallRide) oldCol = other;
}

bool HeroController::HandleSideContact(const BarrierInformation* bi) {
  // A second side hit while bouncing off the first is fatal.
  if (mesStartBack) {
    if (Modules.useSkis) LoseRide(bi && bi->typeBarrier == TypeBarrier::alwaysFall);
    else ColliderWithBarrier(TypeFalling::backScene);
    return false;
  }
  if (handleJumpSkisWall != 0) return true;
  if (bi && bi->supportSkis && Modules.useSkis) {
    StartWallRide(typeCollider == TypeCollider::left);
    return true;
  }
  ColliderObjectSlowSpeed(0);
  GetCollWhenBack();
  HandleBackHero(1.0f);
  return false;
}

void HeroController::StartWallRide(bool left) {
  JumpHero(false);
  handleJumpSkisWall = left ? 1 : 2;
  const bool magnet = Modules.useMagnet;
  // The hoverbike's clips (the boat shares them) play faster than the hoverboard's.
  const bool bike = Modules.useBoat;
  const ClipRef& clip = left ? (magnet ? (bike ? aniLeftCableWallMagnet : aniLeftSkisWallMagnet)
                                       : (bike ? aniLeftCableWall : aniLeftSkisWall))
                             : (magnet ? (bike ? aniRightCableWallMagnet : aniRightSkisWallMagnet)
                                       : (bike ? aniRightCableWall : aniRightSkisWall));
  const TypeAniRun state = left ? (magnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis)
                                : (magnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis);
  CallAniNew(clip, state, false, bike ? 1.0f : 0.75f, 0, -1);
  doneMoveLeftRight = true;
  stopMoveLeftRight = true;
}

void HeroController::OnCollisionExit(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  if (onlyShowMenu > 0 || Modules.statusGame != StatusGame::play || !other || other != checkEnterExitCol.get()) return;
  if (mesStartJump && OnTrainRoof(BarrierOf(other))) TaskData::Report(TaskEvent::trainTopLeft);
  // A rising jump is not a run off an edge: any touch during it marks the jump done, and a
  // push with gravity back on here would hold the rise at the height it had.
  if (!doneMoveLeftRight || !doneJumpHero || mesStartJump || !doneBackHero) return;
  SetRigibodyNormal();
  AddForceHero(RunnerReach::kReleasePush);
  // Running off an edge starts a fall.
  if (!isDown && !CheckNearGround(kNearGround)) {
    checkFalling = true;
    SetAniFalling();
    if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  }
}

void HeroController::LoseRide(bool resetLane) {
  // The ride's own ending (its model, clips and the hoverboard's grace) comes with the rides.
  Modules.useSkis = false;
  if (resetLane) SetLaneFollowItem(0);
}

}  // namespace vt
