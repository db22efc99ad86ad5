// The bounce back from a side hit: the runner slides back to the lane it came from; a second
// side hit, or an obstacle in the way back, is fatal.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "progression/task_data.h"
#include "world/track_queries.h"

namespace vt {

namespace {
// Obstacles this near when a bounce starts are the ones it may run into.
constexpr float kBackCheckRadius = 15;
}  // namespace

// Only sets the slide up: the lane number goes back to the old one, and RunBackHero moves the
// runner step by step while mesStartBack is set.
void HeroController::BackHero(float timeMore) {
  TaskData::Report(TaskEvent::sideBump);
  RemoveForceHero(true);
  speedBack = numSpeedAct * speedMoveBack * timeMore;
  numberLaneNew = numberLaneOld;
  // The direction along x: a runner at 1.2 whose old lane is at 0 gets -1.
  sightCheckBack = transform().position().x > oldPointBefore.x ? -1 : 1;
  doneBackHero = false;
  if (Rigidbody* b = body()) {
    b->SetIsKinematic(false);
    b->SetUseGravity(false);
    b->SetInterpolate(true);
  }
  mesStartMove = false;
  mesStartBack = true;
}

// A bounce already under way is not started again, which would report a second sideBump and set
// speed and direction anew.
void HeroController::HandleBackHero(float timeMore) {
  if (!mesStartBack) BackHero(timeMore);
  doneMoveLeftRight = true;
  stopMoveLeftRight = true;
}

// Gathers the candidates once, so each step of the slide tests this list instead of querying the
// physics again.
void HeroController::GetCollWhenBack() {
  const std::vector<Collider*> near =
      Physics::OverlapSphere(transform().position(), kBackCheckRadius, Layers::Mask({"MCG-Barrier"}));
  listCollCheck.assign(near.begin(), near.end());
}

void HeroController::RunBackHero() {
  if (Modules.statusGame == StatusGame::flyScene) mesStartBack = false;
  if (!mesStartBack) return;
  const Vec3 p = transform().position();
  for (const Ref<Collider>& ref : listCollCheck) {
    Collider* c = ref.get();
    // An obstacle may have gone or been switched off since the list was made.
    if (!c || !c->isActiveAndEnabled() || !c->BoundsContain(p)) continue;
    // With useSkis set the hit costs the ride and the slide goes on; without it the bounce ends in
    // a crash.
    if (Modules.useSkis) {
      LoseRide(false);
    } else {
      lastHit_ = HitName(c->gameObject());
      ColliderWithBarrier(TypeFalling::backScene);
      mesStartBack = false;
      return;
    }
    break;
  }
  const float targetX = oldPointBefore.x;
  const float x = MoveTowards(p.x, targetX, speedBack * Time::deltaTime);
  transform().SetPosition({x, p.y, 0});
  // Tests whether the goal is reached or passed: with the old lane at 0 and direction -1, x = 0.4
  // gives (0 - 0.4) * -1 = 0.4 and the slide goes on, while x = 0 ends it.
  if ((targetX - x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
  TaskData::Report(TaskEvent::sideBumpRecovered);
  RemoveSpeedSlow();
  handleJumpSkisWall = 0;
  mesStartBack = false;
  doneBackHero = true;
  listCollCheck.clear();
  const StatusGame status = Modules.statusGame;
  // In these states only the bounce's own marks are cleared; position, body, clip and push stay
  // untouched.
  if (status == StatusGame::flyScene || status == StatusGame::bonusEffect || FlightActive()) return;
  const Vec3 p = transform().position();
  transform().SetPosition({oldPointBefore.x, p.y, 0});
  SetRigibodyNormal();
  if (status == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
    const bool right = Random::Global().Range(0, 2) == 0;
    CallAniNew(right ? aniSideRight : aniSideLeft, right ? TypeAniRun::seeSideRight : TypeAniRun::seeSideLeft, false,
               1.0f, 0, -1);
    if (SceneObject* e = effectStunned.get()) e->SetActive(true);
  }
  AddForceHero(RunnerReach::kReleasePush);
}

}  // namespace vt
