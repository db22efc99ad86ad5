// Distance into score: the gain of each frame, the speed-cap marks and the score counter.

#include "world/terrain_controller.h"

#include "core/modules.h"
#include "engine/base/math.h"
#include "engine/widgets/text.h"
#include "progression/task_data.h"

#include <cstdio>

namespace vt {

void TerrainController::AddRunScore(float distance) {
  if (Modules.gameGuide == "YES" || runFront < 1) return;
  const float gain = distance * pointBySpeed * static_cast<float>(Modules.xPointPlayer);
  Modules.scorePlayer += gain;
  // At most one mark per frame.
  if (indexMarkPoint == 0 && Modules.scorePlayer >= 100000) {
    indexMarkPoint = 1;
    Modules.maxSpeedGame *= 1.10f;
  } else if (indexMarkPoint == 1 && Modules.scorePlayer >= 250000) {
    indexMarkPoint = 2;
    Modules.maxSpeedGame *= 1.10f;
  } else if (indexMarkPoint == 2 && Modules.scorePlayer >= 500000) {
    indexMarkPoint = 3;
    Modules.maxSpeedGame *= 1.05f;
  }
  if (Modules.useBonus) Modules.scoreBonusRoadRun += gain;
  TaskData::Report(TaskEvent::scoreGained, gain);
  if (Modules.useBoat) TaskData::Report(TaskEvent::scoreGainedBoat, gain);
  if (Text* text = Modules.textScorePlay.get()) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08d", RoundToInt(Modules.scorePlayer));
    text->SetText(buf);
  }
}

}  // namespace vt
