#pragma once
// Clearing the track around the runner on a continue.

#include "engine/base/math.h"

namespace vt {

/// Within `radius` of `center` (world units): obstacles are reset and hidden (parts marked
/// neverDestroy keep theirs) and collectibles reset and hidden, the track markers excepted.
void ClearAroundRunner(const Vec3& center, float radius);

}  // namespace vt
