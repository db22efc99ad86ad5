// The frame's movement of the world: the knock-back after a crash, crossroads turns, the
// run speed, the step toward the camera and the recycling of passed chunks.

#include "world/terrain_controller.h"

#include "core/modules.h"
#include "engine/time/time.h"
#include "world/terrain_information.h"

#include <algorithm>
#include <cmath>

namespace vt {

bool TerrainController::RunCrossroads(float dt) {
  if (!Modules.runCrossroads) return false;
  if (Modules.moveCrossroads) {
    SceneObject* junction = Modules.terrainCrossroads.get();
    if (!junction) {
      Modules.moveCrossroads = Modules.runCrossroads = false;
      return true;
    }
    const Vec3 p = MoveTowards(junction->transform().localPosition(), Vec3(0), Modules.speedCrossroads / 5 * dt);
    junction->transform().SetLocalPosition(p);
    if (glm::length(p) <= 0.15f) {
      junction->transform().SetLocalPosition(Vec3(0));
      for (const Ref<SceneObject>& c : listShowTerrain) {
        SceneObject* o = c.get();
        if (!o || o == junction) continue;
        Vec3 q = o->transform().localPosition();
        q.z -= Modules.detalTerrain;
        o->transform().SetLocalPosition(q);
      }
      Modules.moveCrossroads = false;
    }
    return true;
  }
  SceneObject* pivot = Modules.rotateCrossroads.get();
  if (!pivot) {
    Modules.runCrossroads = false;
    return true;
  }
  float yaw = pivot->transform().localEulerAngles().y;
  const float turn = Modules.speedCrossroads * dt;
  if (Modules.leftCrossroads) {
    yaw += turn;
    if (yaw >= 90) {
      pivot->transform().SetLocalEulerAngles({0, 90, 0});
      Modules.runCrossroads = false;
    } else {
      pivot->transform().SetLocalEulerAngles({0, yaw, 0});
    }
  } else {
    if (yaw == 0) yaw = 360;
    yaw -= turn;
    if (yaw <= 270) {
      pivot->transform().SetLocalEulerAngles({0, 270, 0});
      Modules.runCrossroads = false;
    } else {
      pivot->transform().SetLocalEulerAngles({0, yaw, 0});
    }
  }
  return true;
}

void TerrainController::LateUpdate() {
  const float dt = Time::deltaTime;
  if (Modules.statusGame == StatusGame::over && !Modules.runGameOverEffect) {
    if (!listShowTerrain.empty() && listShowTerrain.front()) {
      SceneObject* first = listShowTerrain.front().get();
      if (!Modules.getPointFirst) {
        Modules.getPointFirst = true;
        pointFirst = first->transform().localPosition().z;
      }
      // A fixed step per frame: the knock-back looks the same at any speed.
      for (const Ref<SceneObject>& c : listShowTerrain)
        if (SceneObject* o = c.get()) {
          Vec3 p = o->transform().localPosition();
          p.z += speedEffect;
          o->transform().SetLocalPosition(p);
        }
      if (first->transform().localPosition().z > pointFirst + distanEffect) Modules.runGameOverEffect = true;
    } else {
      Modules.runGameOverEffect = true;
    }
  }

  if (Modules.statusGame != StatusGame::play && Modules.statusGame != StatusGame::bonusEffect) return;
  if (SceneObject* intro = Modules.panelBGEffectBonus.get())
    if (intro->activeSelf() && !Modules.runAffterDownBonus) return;
  if (listShowTerrain.empty()) return;

  if (RunCrossroads(dt)) return;

  const float s = Modules.speedGame;
  float now = s;
  if (runFront >= 1) {
    now = s + s * Modules.speedPercentHero + (Modules.useSkis ? 0.18f * s : 0.0f) + s * Modules.speedPercentSkis +
          s * Modules.speedPercentJetpack + s * Modules.speedBoatUp + s * Modules.speedSneakerJump +
          s * Modules.speedBuleArrow;
    now = std::min(now, Modules.maxSpeedGame);
  }
  Modules.speedGameNow = now;

  const float d = numEditSpeed * now * Modules.speedAddMoreUse * dt;
  for (const Ref<SceneObject>& c : listShowTerrain)
    if (SceneObject* o = c.get()) {
      Vec3 p = o->transform().localPosition();
      p.z -= d * static_cast<float>(runFront);
      o->transform().SetLocalPosition(p);
    }

  SceneObject* first = listShowTerrain.front().get();
  SceneObject* last = listShowTerrain.back().get();
  TerrainInformation* firstInfo = Info(first);
  bool recycle = false;
  if (runFront >= 1)
    recycle = first && firstInfo &&
              first->transform().localPosition().z <= -0.5f * firstInfo->lengthTerrain - destanShowMore;
  else
    recycle = last && last->transform().localPosition().z >= -destanShowMore;
  if (recycle) {
    if (first) first->SetActive(false);
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
  }

  AddRunScore(d);
}

}  // namespace vt
