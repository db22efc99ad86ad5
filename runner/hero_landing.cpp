// Touching down from a jump or a fall: on the ground, on a small obstacle (a stumble that costs
// nothing) or on a train's roof.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "progression/task_data.h"

namespace vt {

void HeroController::HandleLanding(const BarrierInformation* bi, SceneObject* other) {
  HandleOnTerrain();
  typeRunOn = "Null";
  const SceneObject* root = bi ? bi->parentBarrier.get() : nullptr;
  if (root && other != oldCol.get()) {
    const std::string& tag = root->tag();
    if (tag == "Barrier") {
      TaskData::Report(TaskEvent::barrierStumble);
      typeRunOn = tag;
      Modules.PlayAudioClipFree(Modules.audioCollider, false);
      // Landing on a small obstacle trips the runner without slowing it or calling the chaser.
      if (!Modules.useBoat && !Modules.useSkis) {
        CallAniNew(Pick(aniStumble), TypeAniRun::stumble, false, 1.0f, 0, -1);
        stumbleSlow = true;
      }
    } else if (tag == "MonoTrain" || tag == "GroundTrain") {
      TaskData::Report(tag == "MonoTrain" ? TaskEvent::touchMonorail : TaskEvent::touchGroundTrain);
      TaskData::Report(TaskEvent::touchTrain);
      typeRunOn = tag;
    }
  }
  if (!isDown && !stumbleSlow) SetReturnRunBasic(false);
  AutoControlLast();
}

}  // namespace vt
