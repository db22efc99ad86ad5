/*
 * Defines the one global game record and resets it together with task data and reward popups.
 */
#include "core/modules.h"
#include "progression/reward_popup.h"
#include "progression/task_data.h"

namespace vt {

ModulesClass Modules;

void ResetModulesToDefaults() {
  static_cast<ModulesData&>(Modules) = ModulesData{};
  TaskData::ResetToDefaults();
  ResetRewardPopups();
}

}  // namespace vt
