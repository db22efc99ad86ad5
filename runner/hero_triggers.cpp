// Trigger volumes the runner enters: collectibles, track markers and traps. What each
// collectible does is RunFunctionItem (hero_power_ups.cpp).

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "progression/task_data.h"
#include "world/camera_controller.h"
#include "world/high_items_controller.h"
#include "world/item_information.h"
#include "world/move_to_magnet.h"
#include "world/trap_controller.h"

namespace vt {

namespace {
// Splashes in the temple's water sit at its surface.
constexpr float kTempleWaterY = -2.8f;
// A gate tilts the camera down and toward the runner for a moment.
const Vec3 kGateCameraPoint{0, -5, -3};
const Vec3 kGateCameraAngle{-30, 0, 0};
constexpr float kGateCameraTime = 0.75f;

// A coin the magnet pulls is collected by the pull; one whose model is already hidden has been
// taken.
bool CoinTaken(const SceneObject& coin) {
  if (MoveToMagnet::IsPulling(coin)) return true;
  const auto& children = coin.transform().children();
  return !children.empty() && !children.front()->activeSelf();
}

void PlayPickUpEffect(TypeItems kind, const Vec3& at) {
  HighItemsController* effects = HighItemsController::Find();
  if (kind == TypeItems::spinWheel) Modules.PlayAudioClipFree(Modules.audioPickSpinWheel, false);
  if (!effects) return;
  switch (kind) {
    case TypeItems::coin: effects->PlayEffectEatCoins(at); break;
    case TypeItems::boomTNT: effects->PlayEffectBoom(at); break;
    // The wheel has its own sound.
    case TypeItems::spinWheel: effects->PlayEffectEatItems(at, false); break;
    default: effects->PlayEffectEatItems(at, true); break;
  }
}
}  // namespace

void HeroController::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.gameObject();
  if (onlyShowMenu > 0 || !o) return;
  if (o->tag() == "WaterTemple")
    if (const SceneObject* splash = Modules.parWaterDown.get()) {
      const Vec3 p = transform().position();
      Instantiate(*splash, nullptr, Vec3{p.x, kTempleWaterY, p.z});
    }
  if (Modules.statusGame != StatusGame::play) return;
  auto* item = o->GetComponent<ItemInformation>();
  // The fly-cam's catch comes with the rides.
  if (!item) return;
  const Vec3 at = o->transform().position();
  switch (item->typeItem) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
      transform().SetPosition({at.x, at.y, 0});
      break;
    case TypeItems::balloon:
      // The balloon ride comes with the rides.
      return;
    case TypeItems::challenge:
      valueChallenge = item->valueText;
      indexChallenge = item->indexText;
      break;
    case TypeItems::nextGate:
      if (item->pointFllow && !usingNextGate) {
        usingNextGate = true;
        if (CameraController* cam = Camera()) cam->UpdateDeltaPoint(kGateCameraPoint, kGateCameraAngle);
        Invoke("SetBackObjectFollow", kGateCameraTime);
        return;
      }
      RunFunctionItem(item->typeItem, at.x, false);
      return;
    case TypeItems::startTunner:
    case TypeItems::endTunner:
      Modules.SetAllowHoverbike(item->typeItem == TypeItems::endTunner);
      return;
    case TypeItems::trap:
      if (SceneObject* bone = boneTrap.get())
        if (auto* trap = o->GetComponent<TrapController>()) trap->SetTrapPlay(bone);
      return;
    case TypeItems::chestTemple:
    case TypeItems::endBag:
      // The temple's chest and the bag's delivery come with their sections.
      return;
    case TypeItems::startBridge:
    case TypeItems::endBridge:
      Modules.underBridge = item->typeItem == TypeItems::startBridge;
      return;
    default: break;
  }

  const TypeItems kind = item->typeItem;
  if (kind == TypeItems::coin && CoinTaken(*o)) return;
  PlayPickUpEffect(kind, at);
  item->ResetItem();
  if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus && kind != TypeItems::waterRamp) o->SetActive(false);
  RunFunctionItem(kind, at.x, false);
}

}  // namespace vt
