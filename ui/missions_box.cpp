/*
 * Supplies the mission side of the shared daily set dialog. Def tells DailySetBox which data,
 * reset, loading and label members to work with, and SetValueContent turns a mission record into
 * the icons and amounts on show.
 */
#include "ui/missions_box.h"

#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "online/daily_sets.h"
#include "online/load_list_enemy.h"

namespace vt {

void MissionsController::Reflect(FieldVisitor& v) {
  DailySetBox::Reflect(v);
  v.Field("iconRequire", iconRequire);
  v.Field("numRequire", numRequire);
  v.Field("iconResult", iconResult);
  v.Field("numResult", numResult);
}

const DailySetDef& MissionsController::Def() const {
  // Built on the first call and shared by all boxes; it holds pointers to members, not copies of
  // their values.
  static const DailySetDef def{&ModulesData::dataMissionsUse,
                               &ModulesData::dataMissionsNew,
                               &ModulesData::autoGetMissions,
                               &ModulesClass::SaveDataMissions,
                               &ResetMissions,
                               &LoadListEnemy::GetValueMissions,
                               &AllLanguages::menuMissions,
                               &AllLanguages::menuTitleMissions,
                               &AllLanguages::menuNoteMissions,
                               &AllLanguages::menuNoMissions};
  return def;
}

void MissionsController::SetValueContent(const std::string& record) {
  const auto r = ParseMissionRecord(record, Modules);
  if (!r) return HandleFailLoad();
  const auto& items = Modules.listMissions;
  // The cast makes a negative item huge, so one test covers both ends: with five missions listed,
  // item 4 has an icon, while 5 and -1 get an empty sprite.
  SetIcon(iconRequire, static_cast<std::size_t>(r->item) < items.size() ? items[r->item].icon : AssetRef<Sprite>());
  SetNumber(numRequire, "x" + std::to_string(r->count));
  SetIcon(iconResult, RewardIcon(r->rewardKind));
  SetNumber(numResult, "x" + std::to_string(r->rewardAmount));
}

}  // namespace vt
