// The runner's rays: ground under it, ground near, the track width and crossroads.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/base/math.h"
#include "engine/physics/physics.h"
#include "world/crossroads.h"
#include "world/terrain_information.h"

#include <cmath>

namespace vt {

namespace {
const Vec3 kDown{0, -1, 0};
}

bool HeroController::CheckOnTheAir() {
  const Vec3 p = transform().position();
  auto hit = Physics::Raycast(p, kDown);
  if (!hit) return true;
  return hit->point.y + 1.0f <= p.y;
}

bool HeroController::CheckNearGround(float heightCheck) {
  const Vec3 from = pointCheckRay ? pointCheckRay->transform().position() : transform().position();
  auto hit = Physics::Raycast(from, kDown);
  if (!hit) return true;
  return std::fabs(hit->point.y - from.y) <= heightCheck;
}

float HeroController::GetGroundNear() {
  const float fromY = pointCheckRay ? pointCheckRay->transform().position().y : transform().position().y;
  Vec3 from{0, fromY, 0};
  const int terrain = Layers::NameToLayer("MCG-Terrain");
  for (int cast = 0; cast < 6; ++cast) {
    auto hit = Physics::Raycast(from, kDown);
    if (!hit) return 0;
    if (hit->layer() == terrain) return hit->point.y + (hit->tag() == "WaterSurface" ? 2.5f : 0.0f);
    from = {0, hit->point.y - 0.1f, 0};
  }
  return 0;
}

int HeroController::GetTotalLaneNow() {
  auto hit = Physics::Raycast({0, -150, 0}, {0, 1, 0});
  if (!hit || !hit->gameObject) return 3;
  const float width = std::fabs(hit->gameObject->transform().lossyScale().x);
  return width > 20 ? 5 : width > 15 ? 4 : 3;
}

bool HeroController::CheckCrossroads(const Vec3& direction) {
  Modules.runCrossroads = false;
  const Vec3 from = pointCheckRay ? pointCheckRay->transform().position() : transform().position();
  auto hit = Physics::Raycast(from, direction);
  if (hit && hit->gameObject)
    if (auto* cr = hit->gameObject->GetComponent<Crossroads>()) SetRunCrossroads(cr->gameObject(), direction.x < 0);
  return Modules.runCrossroads;
}

void HeroController::SetRunCrossroads(SceneObject* crObject, bool leftDirect) {
  auto* cr = crObject->GetComponent<Crossroads>();
  SceneObject* junction = cr ? cr->terrainCrossroads.get() : nullptr;
  if (!junction) return;
  Modules.terrainCrossroads = junction;
  auto* info = junction->GetComponent<TerrainInformation>();
  Modules.rotateCrossroads = info ? info->objectRotate.get() : nullptr;
  Modules.runCrossroads = true;
  Modules.leftCrossroads = leftDirect;
  Modules.moveCrossroads = true;
  Modules.detalTerrain = junction->transform().position().z;
}

void HeroController::SetLaneFollowItem(float pointItems) {
  const int rounded = RoundToInt(pointItems);
  const int lane = rounded < -1 ? -1 : rounded > 1 ? 1 : 0;
  numberLaneNew = numberLaneOld = lane;
  const Vec3 p = transform().position();
  transform().SetPosition({static_cast<float>(lane) * moveLeftRight, p.y, 0});
  oldPointBefore = transform().position();
}

}  // namespace vt
