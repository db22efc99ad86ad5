/*
 * Recomputes the effect's yaw from the screen's aspect every frame, so a resized or rotated screen
 * is followed.
 */
#include "world/rotate_particle_speed.h"

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace vt {

void RotateParticleSpeed::Update() {
  const Vec2 screen = Input::screenSize();
  const float aspect = screen.y > 0 ? screen.x / screen.y : 0.5625f;
  // With numChange 15, an aspect of 0.6 gives -140 and a square screen -130.
  const float yaw = std::clamp((-140 - numChange) + numChange * aspect * 1.6666666f, -145.0f, -110.0f);
  const Vec3 e = transform().localEulerAngles();
  transform().SetLocalEulerAngles({e.x, yaw, e.z});
}

}  // namespace vt
