/*
 * Polls each frame to flush waiting task saves outside play; destruction flushes whatever the
 * status.
 */
#include "progression/task_save_keeper.h"

#include "core/modules.h"
#include "progression/task_data.h"

namespace vt {

void TaskSaveKeeper::Update() {
  if (Modules.statusGame != StatusGame::play) TaskData::FlushTaskSave();
}

void TaskSaveKeeper::OnDestroy() { TaskData::FlushTaskSave(); }

}  // namespace vt
