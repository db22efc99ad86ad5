/*
 * Adds a small local turn on each fixed step while started; stopping snaps back to originAngle.
 */
#include "world/rotate_models.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace vt {

void RotateModels::StopRotate() {
  startStatus = false;
  transform().SetLocalEulerAngles(originAngle);
}

void RotateModels::FixedUpdate() {
  if (!startStatus) return;
  const float a = speedRotate * Time::fixedDeltaTime;
  Vec3 e{0, 0, 0};
  // The enum's values 0 to 2 serve as the vector's index.
  e[static_cast<int>(axisRotate)] = a;
  transform().Rotate(e);
}

}  // namespace vt
