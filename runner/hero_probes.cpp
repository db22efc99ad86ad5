// The runner's rays: ground under it, near ground, crossroads to the sides.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/base/math.h"
#include "engine/physics/physics.h"
#include "world/crossroads.h"
#include "world/terrain_controller.h"

#include <cmath>

namespace vt {

namespace {
const Vec3 kDown{0, -1, 0};
}

Vec3 HeroController::RayOrigin() const {
  return pointCheckRay ? pointCheckRay->transform().position() : transform().position();
}

// True with nothing below, or with the ground at least 1 unit under the transform: from y 3 a hit
// at 2 counts as in the air, a hit at 2.5 does not.
bool HeroController::CheckOnTheAir() {
  const Vec3 p = transform().position();
  auto hit = Physics::Raycast(p, kDown);
  if (!hit) return true;
  return hit->point.y + 1.0f <= p.y;
}

// Measures from RayOrigin, not from the feet. A ray that hits nothing also gives true, so true
// alone does not prove there is ground.
bool HeroController::CheckNearGround(float heightCheck) {
  const Vec3 from = RayOrigin();
  auto hit = Physics::Raycast(from, kDown);
  if (!hit) return true;
  return std::fabs(hit->point.y - from.y) <= heightCheck;
}

// The ray starts reach above the feet and is reach long, so it sees only surfaces between the two.
// With feet at 0 and reach 0.5, a step at 0.3 returns 0.3; anything that is not ground returns the
// feet's own height.
float HeroController::StepUnderFeet(float reach) const {
  const Vec3 feet = transform().position();
  const auto hit = Physics::Raycast({feet.x, feet.y + reach, feet.z}, kDown, reach, Layers::kAll, false);
  if (!hit || !hit->gameObject) return feet.y;
  const BarrierInformation* bi = BarrierOf(hit->gameObject);
  const bool ground = hit->layer() == Layers::NameToLayer("MCG-Terrain") || (bi && bi->typeBarrier == TypeBarrier::neverFall);
  return ground ? hit->point.y : feet.y;
}

TerrainController* HeroController::Terrain() const {
  return dynamic_cast<TerrainController*>(Modules.terrainController.get());
}

bool HeroController::Turning() const {
  const TerrainController* terrain = Terrain();
  return terrain && terrain->Turning();
}

// True means a turn was started, so a call is not a mere test. The object hit must carry a
// Crossroads with its junction set.
bool HeroController::CheckCrossroads(const Vec3& direction) {
  auto hit = Physics::Raycast(RayOrigin(), direction);
  if (!hit || !hit->gameObject) return false;
  auto* cr = hit->gameObject->GetComponent<Crossroads>();
  SceneObject* junction = cr ? cr->terrainCrossroads.get() : nullptr;
  TerrainController* terrain = Terrain();
  if (!junction || !terrain) return false;
  terrain->StartTurn(junction, direction.x < 0);
  return true;
}

void HeroController::SetLaneFollowItem(float pointItems) {
  const int rounded = RoundToInt(pointItems);
  // Rounded first, then held to the three lanes: 2.6 gives 3 and so lane 1, -0.4 gives lane 0.
  const int lane = rounded < -1 ? -1 : rounded > 1 ? 1 : 0;
  // Both lane numbers change together, so no lane change is left half done.
  numberLaneNew = numberLaneOld = lane;
  const Vec3 p = transform().position();
  transform().SetPosition({static_cast<float>(lane) * moveLeftRight, p.y, 0});
  oldPointBefore = transform().position();
}

}  // namespace vt
