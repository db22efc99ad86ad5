// The frame's movement of the world: the knock-back after a crash, the run speed, the step
// toward the camera and the recycling of passed chunks (a crossroads turn holds it still).

#include "world/terrain_controller.h"

#include "core/modules.h"
#include "engine/time/time.h"
#include "world/terrain_information.h"

#include <algorithm>
#include <cmath>

namespace vt {

void TerrainController::LateUpdate() {
  const float dt = Time::deltaTime;
  if (Modules.statusGame == StatusGame::over && !Modules.runGameOverEffect) {
    if (!listShowTerrain.empty() && listShowTerrain.front()) {
      SceneObject* first = listShowTerrain.front().get();
      // The starting z is taken once, so the distance is measured from where the knock-back began
      // and not from the previous frame.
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
      // The comparison is strict: with speedEffect 0.5 and distanEffect 2 the effect ends on the
      // fifth frame, at 2.5.
      if (first->transform().localPosition().z > pointFirst + distanEffect) Modules.runGameOverEffect = true;
    } else {
      Modules.runGameOverEffect = true;
    }
  }

  if (Modules.statusGame != StatusGame::play && Modules.statusGame != StatusGame::bonusEffect) return;
  if (SceneObject* intro = Modules.panelBGEffectBonus.get())
    if (intro->activeSelf() && !Modules.runAffterDownBonus) return;
  if (listShowTerrain.empty()) return;

  if (RunTurn(dt)) return;

  const float s = Modules.speedGame;
  float now = s;
  // Each bonus is a share of the base speed, added and not compounded: a base of 10 with
  // speedPercentHero 0.1 and skis gives 10 + 1 + 1.8 = 12.8 before the cap. Running backward uses
  // the plain base speed.
  if (runFront >= 1) {
    now = s + s * Modules.speedPercentHero + (Modules.useSkis ? 0.18f * s : 0.0f) + s * Modules.speedPercentSkis +
          s * Modules.speedPercentJetpack + s * Modules.speedBoatUp + s * Modules.speedSneakerJump +
          s * Modules.speedBuleArrow;
    now = std::min(now, Modules.maxSpeedGame);
  }
  Modules.speedGameNow = now;

  // The direction comes from runFront below, so AddRunScore gets this distance without that sign.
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
  // Chunk origins are centres: with length 10 and destanShowMore 3, the front chunk is recycled at
  // z -8, when its far edge is at -3. Running backward, the last chunk's centre decides.
  if (runFront >= 1)
    recycle = first && firstInfo &&
              first->transform().localPosition().z <= -0.5f * firstInfo->lengthTerrain - destanShowMore;
  else
    recycle = last && last->transform().localPosition().z >= -destanShowMore;
  // The front chunk is deactivated before AddNewTerrain runs, because that method refuses clones
  // that are still active.
  if (recycle) {
    if (first) first->SetActive(false);
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
  }

  AddRunScore(d);
}

}  // namespace vt
