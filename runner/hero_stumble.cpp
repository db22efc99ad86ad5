// Stumbles: a glancing hit, a slowing obstacle or a side hit brings the chaser one step
// nearer and slows the run until the next completed move; a second stumble before the chaser
// falls back again is a capture.

#include "runner/hero_controller.h"

#include "core/modules.h"

#include <cmath>

namespace vt {

namespace {
// A front hit this near the obstacle's centre in x is a full hit.
constexpr float kFullHit = 1.0f;
}  // namespace

void HeroController::CheckStumbleSide(float pointA, float pointB) {
  if (std::fabs(pointB - oldPointBefore.x) >= kLaneTolerance) return;
  const float d = pointA - pointB;
  if (std::fabs(d) <= kFullHit) return;
  if (Modules.useBoat || Modules.useSkis) {
    stumbleSide = false;
    return;
  }
  typeCollider = TypeCollider::bottom;
  const bool left = d < 0;
  CallAniNew(left ? aniSideLeft : aniSideRight, left ? TypeAniRun::seeSideLeft : TypeAniRun::seeSideRight, false, 1.0f,
             0, -1);
  if (SceneObject* e = effectStunned.get()) e->SetActive(true);
  stumbleSide = true;
  ColliderObjectSlowSpeed(0);
}

void HeroController::ColliderObjectSlowSpeed(float moreSpeed) {
  if (Modules.statusGame != StatusGame::play || Modules.gameGuide == "YES") return;
  if (!Modules.useTemple && !Modules.useBoat) Modules.distanceEnemy(Modules.distanceEnemy() - 1);
  if (Modules.distanceEnemy() > 0) {
    if (!FlightActive()) Modules.speedAddMoreUse = Modules.speedSlowCollider + moreSpeed;
    CancelInvoke("UpdateFarEnemy");
    Invoke("UpdateFarEnemy", static_cast<float>(Modules.timeFarEnemy));
  } else if (Modules.useSkis) {
    // The chaser takes the hoverboard instead of the runner.
    LoseRide(false);
    Modules.distanceEnemy(2);
    statusHero = StatusHero::run;
  } else {
    ColliderWithBarrier(TypeFalling::policeCatch);
  }
  Modules.PlayAudioClipFree(Modules.audioCollider, false);
}

void HeroController::RemoveSpeedSlow() {
  if (Modules.speedAddMoreUse < 1.0f) Modules.speedAddMoreUse = 1.0f;
}

void HeroController::UpdateFarEnemy() {
  Modules.distanceEnemy(Modules.distanceEnemy() + 1);
  if (Modules.distanceEnemy() >= 3) Modules.distanceEnemy(2);
}

}  // namespace vt
