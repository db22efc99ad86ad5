/*
 * Looks for coins around itself at fixed intervals and hands each suitable one to MoveToMagnet,
 * which flies and collects it. The magnet is its own target; the shoes and the board use the main
 * character as target and stand down while a stronger pull runs.
 */
#include "world/magnet_controller.h"

#include "core/modules.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "world/item_information.h"

#include <cmath>

namespace vt {

void MagnetController::Reflect(FieldVisitor& v) {
  v.Field("radiusMagnet", radiusMagnet);
  v.Field("speedMove", speedMove);
  v.Field("radiusEnd", radiusEnd);
  v.Field("typeMagnet", typeMagnet);
  v.Field("oldTime", oldTime);
}

void MagnetController::SetupCoins(SceneObject* coinSet, SceneObject* objectFollow) {
  MoveToMagnet::Pull(coinSet, objectFollow, speedMove, radiusEnd);
}

void MagnetController::FixedUpdate() {
  const auto now = static_cast<float>(Time::time);
  if (now - oldTime < kScanPeriod) return;
  // Set before the early returns, so a controller that stands down also waits a full period before
  // it checks again.
  oldTime = now;
  // The magnet power-up does the work of the shoes and the board while it runs.
  if (typeMagnet == TypeMagnet::sneaker && Modules.useMagnet) return;
  if (typeMagnet == TypeMagnet::hoverboard && (Modules.useMagnet || Modules.usePower)) return;
  SceneObject* hero = Modules.mainCharacter.get();
  if (typeMagnet != TypeMagnet::magnet && !hero) return;
  Physics::OverlapSphere(found_, transform().position(), radiusMagnet);
  for (Collider* c : found_) {
    SceneObject* coin = c->gameObject();
    const auto* item = coin->GetComponent<ItemInformation>();
    if (!item || item->typeItem != TypeItems::coin || MoveToMagnet::IsPulling(*coin)) continue;
    // Its model (the first child) has not popped in yet.
    const auto& children = coin->transform().children();
    // CallStart hides the children and PopIn shows them, so this flag tells whether the coin is
    // visible. A coin without children is not pulled.
    if (children.empty() || !children.front()->activeSelf()) continue;
    if (typeMagnet == TypeMagnet::magnet) {
      SetupCoins(coin, gameObject());
      continue;
    }
    const Vec3 h = hero->transform().position();
    const Vec3 p = coin->transform().position();
    // With the runner at x 5, coins from 4.5 to 5.5 qualify; one half way between lanes, at 2.5,
    // does not.
    if (std::abs(p.x - h.x) <= kLaneTolerance && p.y < h.y && p.z < h.z) SetupCoins(coin, hero);
  }
}

}  // namespace vt
