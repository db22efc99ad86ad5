/*
 * Reflect ties each look to a field name for the visitor, and Awake assigns the same eight values
 * to their namesakes in Modules.
 */
#include "world/world_look.h"

#include "core/modules.h"

namespace vt {

void WorldLook::Reflect(FieldVisitor& v) {
  v.Field("skyNormal", skyNormal);
  v.Field("skyBonus", skyBonus);
  v.Field("skyTemple", skyTemple);
  v.Field("colorFogNormal", colorFogNormal);
  v.Field("colorFogTemple", colorFogTemple);
  v.Field("panelFakeCity", panelFakeCity);
  v.Field("panelFakeTemple", panelFakeTemple);
  v.Field("listMaterTrain", listMaterTrain);
}

// The assignment happens only here, so a field changed after Awake must also be set in Modules.
void WorldLook::Awake() {
  Modules.skyNormal = skyNormal;
  Modules.skyBonus = skyBonus;
  Modules.skyTemple = skyTemple;
  Modules.colorFogNormal = colorFogNormal;
  Modules.colorFogTemple = colorFogTemple;
  Modules.panelFakeCity = panelFakeCity;
  Modules.panelFakeTemple = panelFakeTemple;
  Modules.listMaterTrain = listMaterTrain;
}

}  // namespace vt
