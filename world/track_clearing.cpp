/*
 * Hides what stands inside a sphere around the runner: an obstacle is reached from the part that
 * was hit and goes as a whole, a collectible is the hit object itself.
 */
#include "world/track_clearing.h"

#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "world/barrier_controller.h"
#include "world/barrier_information.h"
#include "world/item_information.h"

#include <vector>

namespace vt {

void ClearAroundRunner(const Vec3& center, float radius) {
  // A copy: hiding objects takes their colliders out of the world while this walks.
  const std::vector<Collider*> found = Physics::OverlapSphere(center, radius);
  for (Collider* c : found) {
    SceneObject* o = c->gameObject();
    // An obstacle with several parts in the sphere is reset and hidden once for each part met.
    if (const auto* part = o->GetComponent<BarrierInformation>(); part && !part->neverDestroy)
      if (SceneObject* obstacle = part->parentBarrier.get()) {
        if (auto* barrier = obstacle->GetComponent<BarrierController>()) barrier->ResetBarrier();
        obstacle->SetActive(false);
      }
    if (auto* item = o->GetComponent<ItemInformation>(); item && !IsTrackMarker(item->typeItem)) {
      item->ResetItem();
      o->SetActive(false);
    }
  }
}

}  // namespace vt
