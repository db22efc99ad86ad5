// The turn at a crossroads: the junction slides to the runner with the chunks after it, then
// its pivot turns the world a quarter.

#include "world/terrain_controller.h"

#include "engine/base/math.h"
#include "world/terrain_information.h"

namespace vt {

namespace {
// The slide's speed in world units per second is the turn's speed divided by this.
constexpr float kSlideSlowdown = 5;
// Closer than this the junction snaps onto the runner.
constexpr float kSlideSnap = 0.15f;
}  // namespace

void TerrainController::StartTurn(SceneObject* junction, bool left) {
  if (!junction) return;
  auto* info = junction->GetComponent<TerrainInformation>();
  turn_ = {.running = true,
           .sliding = true,
           .left = left,
           .startZ = junction->transform().position().z,
           .junction = junction,
           .pivot = info ? info->objectRotate.get() : nullptr};
}

bool TerrainController::RunTurn(float dt) {
  if (!turn_.running) return false;
  if (turn_.sliding) {
    SceneObject* junction = turn_.junction.get();
    if (!junction) {
      turn_.running = turn_.sliding = false;
      return true;
    }
    const Vec3 p = MoveTowards(junction->transform().localPosition(), Vec3(0), speedCrossroads / kSlideSlowdown * dt);
    junction->transform().SetLocalPosition(p);
    if (glm::length(p) <= kSlideSnap) {
      junction->transform().SetLocalPosition(Vec3(0));
      for (const Ref<SceneObject>& c : listShowTerrain) {
        SceneObject* o = c.get();
        if (!o || o == junction) continue;
        Vec3 q = o->transform().localPosition();
        q.z -= turn_.startZ;
        o->transform().SetLocalPosition(q);
      }
      turn_.sliding = false;
    }
    return true;
  }
  SceneObject* pivot = turn_.pivot.get();
  if (!pivot) {
    turn_.running = false;
    return true;
  }
  float yaw = pivot->transform().localEulerAngles().y;
  const float step = speedCrossroads * dt;
  if (turn_.left) {
    yaw += step;
    if (yaw >= 90) {
      pivot->transform().SetLocalEulerAngles({0, 90, 0});
      turn_.running = false;
    } else {
      pivot->transform().SetLocalEulerAngles({0, yaw, 0});
    }
  } else {
    if (yaw == 0) yaw = 360;
    yaw -= step;
    if (yaw <= 270) {
      pivot->transform().SetLocalEulerAngles({0, 270, 0});
      turn_.running = false;
    } else {
      pivot->transform().SetLocalEulerAngles({0, yaw, 0});
    }
  }
  return true;
}

}  // namespace vt
