/*
 * Counts mission pickups and closes a daily set once it is complete. CollectMissionItem raises the
 * run's count, then either refreshes the panel or calls CompleteDailySet, which the challenge uses
 * as well with its own field table. That table of member pointers lets one function move, save and
 * clear either set's record.
 */
#include "progression/missions_progress.h"

#include "core/modules.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "progression/reward_popup.h"
#include "progression/task_data.h"
#include "ui/language_text.h"

namespace vt {

void CompleteDailySet(const DailySetFields& set, SceneObject* panel, int kind, int amount, const std::string& title) {
  ModulesClass& m = Modules;
  // The record is copied and saved as old before the active one is cleared, so stopping between
  // the two saves leaves it in both places and not in neither.
  m.*set.old = m.*set.use;
  (m.*set.saveOld)();
  (m.*set.use).clear();
  (m.*set.saveUse)();
  if (panel) panel->SetActive(false);
  BonusMissionsChallenge(kind, title, amount, Vec3(0), false);
  Modules.PlayAudioClipFree(Modules.audioChallMissDone, false);
}

void CollectMissionItem() {
  ModulesClass& m = Modules;
  TaskData::Report(TaskEvent::powerUpPicked);
  // Completion empties this record, so further pickups report the task event but no longer count
  // or pay.
  if (m.dataMissionsUse.empty()) return;
  m.runItemMissions += 1;
  if (m.runItemMissions >= m.totalItemMissions) {
    // Finished today: the service's same record is not taken again before tomorrow.
    m.newMissions = false;
    CompleteDailySet(kMissionFields, m.panelMissions.get(), m.indexBonusMissions, m.totalBonusMissions,
                     InLanguage(AllLanguages::playMissionComplete));
    return;
  }
  UpdateValueMissions();
  if (SceneObject* panel = m.panelMissions.get()) panel->SetActive(true);
}

void UpdateValueMissions() {
  const ModulesClass& m = Modules;
  SceneObject* panel = m.panelMissions.get();
  if (!panel) return;
  // An item kind outside the list leaves the icon as it was.
  if (SceneObject* o = panel->FindDescendant("IconMissions"))
    if (auto* image = o->GetComponent<Image>();
        image && m.indexItemMissions >= 0 && m.indexItemMissions < static_cast<int>(m.listMissions.size()))
      image->sprite = m.listMissions[static_cast<std::size_t>(m.indexItemMissions)].icon;
  if (SceneObject* o = panel->FindDescendant("TextMissions"))
    if (auto* text = o->GetComponent<Text>())
      text->SetText(std::to_string(m.runItemMissions) + "/" + std::to_string(m.totalItemMissions));
}

}  // namespace vt
