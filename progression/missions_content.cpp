/*
 * Publishes the scene's daily-set content into Modules on Awake.
 */
#include "progression/missions_content.h"

#include "core/modules.h"

namespace vt {

void MissionsContent::Reflect(FieldVisitor& v) {
  v.Field("listMissions", listMissions);
  v.Field("listChallenge", listChallenge);
  v.Field("listIconBonus", listIconBonus);
}

void MissionsContent::Awake() {
  Modules.listMissions = listMissions;
  Modules.listChallenge = listChallenge;
  // An empty icon list keeps the icons already there; the two lists above are replaced regardless.
  if (!listIconBonus.empty()) Modules.listIconBonus = listIconBonus;
}

}  // namespace vt
