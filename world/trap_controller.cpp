#include "world/trap_controller.h"

#include "engine/anim/animator.h"

namespace vt {

void TrapController::Reflect(FieldVisitor& v) {
  v.Field("speedDrop", speedDrop);
  v.Field("speedGrow", speedGrow);
  v.Field("myAni", myAni);
  v.Field("aniFloat", aniFloat);
  v.Field("exploNow", exploNow);
  v.Field("effectDestroy", effectDestroy);
  v.Field("effectFloat", effectFloat);
  v.Field("mesDrop", mesDrop);
}

void TrapController::SetTrapDrop(const Vec3&, SceneObject*) {}

void TrapController::SetTrapPlay(SceneObject*) {}

void TrapController::Update() {}

}  // namespace vt
