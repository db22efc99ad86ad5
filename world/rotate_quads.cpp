/*
 * Each frame adds a turn and moves a size offset back and forth between about -2 and 2.
 */
#include "world/rotate_quads.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace vt {

void RotateQuads::Update() {
  const float dt = Time::deltaTime;
  transform().Rotate({0, 0, speedRotate * dt});
  if (!scaleEffect) return;
  numScale += (grow ? 1.0f : -1.0f) * speedScale * dt;
  // The direction is set, not toggled, so overshooting a limit cannot flip it twice.
  if (numScale >= 2) grow = false;
  if (numScale <= -2) grow = true;
  transform().SetLocalScale(originScale + Vec3(numScale));
}

}  // namespace vt
