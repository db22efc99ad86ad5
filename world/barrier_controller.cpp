#include "world/barrier_controller.h"

namespace vt {

void BarrierController::Reflect(FieldVisitor& v) {
  v.Field("lengthBarrier", lengthBarrier);
  v.Field("percentShow", percentShow);
  v.Field("speedMove", speedMove);
  v.Field("objectOther", objectOther);
  v.Field("objectMore", objectMore);
  v.Field("farMoreHide", farMoreHide);
  v.Field("listLights", listLights);
  v.Field("audioHorn", audioHorn);
  v.Field("percentPlay", percentPlay);
  v.Field("distancePlay", distancePlay);
  v.Field("statusPlay", statusPlay);
  v.Field("startNow", startNow);
  v.Field("listMaterials", listMaterials);
}

void BarrierController::CallStart() { startNow = true; }

void BarrierController::CallStartObject(const std::vector<Ref<SceneObject>>&) {}

void BarrierController::Update() {}

}  // namespace vt
