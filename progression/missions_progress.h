#pragma once
// The daily mission during a run: every mission item picked up counts toward the mission's
// number; reaching it completes the mission (it becomes the one completed last, is no longer
// active, and pays its reward through the reward popup). The count lives only within a run:
// ResetMissions, at every run start, sets it back to 0 and the mission stays active.
//
// Also the completion both daily sets share.

#include "core/modules.h"

#include <string>

namespace vt {

/// A mission item was picked up. Ignored while no mission is active.
void CollectMissionItem();
/// The in-run panel (Modules.panelMissions): "IconMissions" shows the item's icon and
/// "TextMissions" reads "collected/required".
void UpdateValueMissions();

/// Where a daily set keeps its records and how they are saved.
struct DailySetFields {
  std::string ModulesData::*use;
  std::string ModulesData::*old;
  void (ModulesClass::*saveUse)();
  void (ModulesClass::*saveOld)();
};
inline constexpr DailySetFields kMissionFields{&ModulesData::dataMissionsUse, &ModulesData::dataMissionsOld,
                                               &ModulesClass::SaveDataMissions, &ModulesClass::SaveDataMissionsOld};
inline constexpr DailySetFields kChallengeFields{&ModulesData::dataChallengeUse, &ModulesData::dataChallengeOld,
                                                 &ModulesClass::SaveDataChallenge, &ModulesClass::SaveDataChallengeOld};

/// A daily set was completed: its active record becomes the one completed last, both saved,
/// the active one is cleared, `panel` hides, the reward of `kind` and `amount` is paid under
/// `title` and the completion sound plays.
void CompleteDailySet(const DailySetFields& set, SceneObject* panel, int kind, int amount, const std::string& title);

}  // namespace vt
