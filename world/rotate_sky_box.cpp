/*
 * Derives the sky's angle from total time, wrapped at 360; reducedEffect above 1 stops it.
 */
#include "world/rotate_sky_box.h"

#include "core/modules.h"
#include "engine/time/time.h"

#include <cmath>

namespace vt {

void RotateSkyBox::Update() {
  if (Modules.reducedEffect > 1 || !myMatSky) return;
  myMatSky->rotation = static_cast<float>(std::fmod(Time::time * speed, 360.0));
}

}  // namespace vt
