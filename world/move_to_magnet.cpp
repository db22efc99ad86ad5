/*
 * Flies a coin to its target and credits it on arrival. Pull detaches the coin and enables this
 * component, Update moves it, and Release undoes both, whether the coin arrived or the pull was
 * broken off. The enabled flag alone marks a pull in progress.
 */
#include "world/move_to_magnet.h"

#include "core/modules.h"
#include "engine/physics/collider.h"
#include "engine/time/time.h"
#include "world/high_items_controller.h"
#include "world/item_information.h"

#include <glm/geometric.hpp>

namespace vt {

void MoveToMagnet::Reflect(FieldVisitor& v) {
  v.Field("myMagnet", myMagnet);
  v.Field("speedMove", speedMove);
  v.Field("radiusEnd", radiusEnd);
  v.Field("oldParent", oldParent);
}

bool MoveToMagnet::IsPulling(const SceneObject& coin) {
  const auto* pull = coin.GetComponent<MoveToMagnet>();
  return pull && pull->enabled();
}

void MoveToMagnet::Pull(SceneObject* coin, SceneObject* target, float speed, float radius) {
  if (!coin || !target || IsPulling(*coin)) return;
  auto* pull = coin->GetComponent<MoveToMagnet>();
  if (!pull) pull = coin->AddComponent<MoveToMagnet>();
  pull->myMagnet = target;
  pull->speedMove = speed;
  pull->radiusEnd = radius;
  // Must be read before the coin is detached, or Release could not return it.
  pull->oldParent = coin->parent();
  coin->SetParent(nullptr);
  if (auto* collider = coin->GetComponent<Collider>()) collider->SetEnabled(false);
  pull->SetEnabled(true);
}

void MoveToMagnet::Update() {
  const SceneObject* target = myMagnet.get();
  // A lost target or the end of the run puts the coin back without crediting it.
  if (!target || Modules.statusGame == StatusGame::over) return Release();
  const Vec3 p = transform().position();
  const Vec3 to = target->transform().position() - p;
  const float left = glm::length(to);
  if (left > radiusEnd) {
    // Never past the target: an overshoot would circle it at some frame rates.
    const float step = std::min(speedMove * Time::deltaTime, left);
    transform().LookAt(p + to);
    transform().SetPosition(p + to * (step / left));
    // At speed 45 and a 0.02 s frame the step is 0.9; from 0.95 away that leaves 0.05, within the
    // default radius, and the coin is collected in the same frame.
    if (left - step > radiusEnd) return;
  }
  Collect();
}

void MoveToMagnet::Collect() {
  if (HighItemsController* pool = HighItemsController::Find()) pool->PlayEffectEatCoins(transform().position());
  Modules.AddCoinsEaten(Modules.ValueOneCoin(), true);
  Release();
}

void MoveToMagnet::Release() {
  SceneObject* coin = gameObject();
  coin->SetParent(oldParent.get());
  oldParent = nullptr;
  myMagnet = nullptr;
  if (auto* collider = coin->GetComponent<Collider>()) collider->SetEnabled(true);
  if (auto* item = coin->GetComponent<ItemInformation>()) item->ResetItem();
  coin->SetActive(false);
  SetEnabled(false);
}

}  // namespace vt
