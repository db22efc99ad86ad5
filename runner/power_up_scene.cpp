/*
 * Publishes the scene's power-up objects into the global Modules when the component wakes. Reflect
 * ties the fields to their names, and Awake reads those fields, so they must be filled by then.
 * The copying is driven by a table that pairs a member pointer of PowerUpScene with one of
 * ModulesClass.
 */
#include "runner/power_up_scene.h"

#include "core/modules.h"

#include <utility>

namespace vt {

namespace {
using SceneSlot = Ref<SceneObject> PowerUpScene::*;
using ModulesSlot = Ref<SceneObject> ModulesClass::*;
// Each of the scene's objects and the Modules slot it fills.
const std::pair<SceneSlot, ModulesSlot> kSlots[] = {
    {&PowerUpScene::itemShoeLeft, &ModulesClass::itemShoeLeft},
    {&PowerUpScene::itemShoeRight, &ModulesClass::itemShoeRight},
    {&PowerUpScene::itemMagnet, &ModulesClass::itemMagnet},
    {&PowerUpScene::itemRocket, &ModulesClass::itemRocket},
    {&PowerUpScene::itemCable, &ModulesClass::itemCable},
    {&PowerUpScene::itemJetBall, &ModulesClass::itemJetBall},
    {&PowerUpScene::parSpeedFly, &ModulesClass::parSpeedFly},
    {&PowerUpScene::mesMultiplyX30, &ModulesClass::mesMultiplyX30},
    {&PowerUpScene::mesMultiplyX50, &ModulesClass::mesMultiplyX50},
    {&PowerUpScene::mesMultiplyX80, &ModulesClass::mesMultiplyX80},
    {&PowerUpScene::mesMultiplyX100, &ModulesClass::mesMultiplyX100},
    {&PowerUpScene::mesMultiplyX150, &ModulesClass::mesMultiplyX150},
};
}  // namespace

// A further object needs its line here and its row in kSlots as well, or Awake passes it over.
void PowerUpScene::Reflect(FieldVisitor& v) {
  v.Field("itemShoeLeft", itemShoeLeft);
  v.Field("itemShoeRight", itemShoeRight);
  v.Field("itemMagnet", itemMagnet);
  v.Field("itemRocket", itemRocket);
  v.Field("itemCable", itemCable);
  v.Field("itemJetBall", itemJetBall);
  v.Field("parSpeedFly", parSpeedFly);
  v.Field("mesMultiplyX30", mesMultiplyX30);
  v.Field("mesMultiplyX50", mesMultiplyX50);
  v.Field("mesMultiplyX80", mesMultiplyX80);
  v.Field("mesMultiplyX100", mesMultiplyX100);
  v.Field("mesMultiplyX150", mesMultiplyX150);
  v.Field("listIconItem", listIconItem);
}

void PowerUpScene::Awake() {
  for (const auto& [mine, slot] : kSlots)
    if (!(Modules.*slot) && this->*mine) Modules.*slot = this->*mine;
  // The list is taken whole or not at all, since its positions are icon numbers and merging would
  // shift them.
  if (Modules.listIconItem.empty()) Modules.listIconItem = listIconItem;
}

}  // namespace vt
