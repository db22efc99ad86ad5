/*
 * Answers from the global game status and ride flags whether pieces may show or start, and starts
 * the objects of a list by the kind of component they carry.
 */
#include "world/track_piece.h"

#include "core/modules.h"
#include "engine/scene/scene_object.h"
#include "world/barrier_controller.h"
#include "world/item_information.h"

namespace vt {

bool InRunUp() {
  switch (Modules.statusGame) {
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene: return true;
    case StatusGame::bonusEffect: return !Modules.useBonus;
    default: return false;
  }
}

bool RunHalted() {
  const StatusGame s = Modules.statusGame;
  return s == StatusGame::pause || s == StatusGame::over || s == StatusGame::stop;
}

bool OnHighRide() { return Modules.useRocket || Modules.useCable || Modules.useJetBall; }

bool AirborneLayerInUse() { return Modules.useJumper || OnHighRide(); }

void StartChunkObjects(const std::vector<Ref<SceneObject>>& listObject) {
  // Indexed: starting a piece may show or hide others, never add to this list.
  for (std::size_t i = 0; i < listObject.size(); ++i) {
    SceneObject* o = listObject[i].get();
    if (!o) continue;
    // Switched on before CallStart, so that a start which hides its own piece again has the last
    // word.
    o->SetActive(true);
    if (auto* barrier = o->GetComponent<BarrierController>()) {
      barrier->CallStart();
    } else if (auto* item = o->GetComponent<ItemInformation>()) {
      item->CallStart();
    } else {
      // Goes one level down only; a child that is an obstacle is switched on here but not started.
      for (SceneObject* child : o->transform().children()) {
        child->SetActive(true);
        if (auto* childItem = child->GetComponent<ItemInformation>()) childItem->CallStart();
      }
    }
  }
}

}  // namespace vt
