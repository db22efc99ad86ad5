#include "world/track_queries.h"

#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"

#include <cmath>

namespace vt {

namespace {
// Water surfaces sit this far below the height a runner swims at.
constexpr float kWaterLift = 2.5f;
// Rays that meet something other than ground go on below it, at most this many times.
constexpr int kGroundCasts = 6;
// Ground wider than these (x scale) holds four and five lanes.
constexpr float kFourLanesWidth = 15;
constexpr float kFiveLanesWidth = 20;
// Below every chunk: a ray up from here meets the ground the runner's spot stands on.
constexpr float kUnderTrack = -150;
}  // namespace

float GroundNear(float fromY) {
  Vec3 from{0, fromY, 0};
  const int terrain = Layers::NameToLayer("MCG-Terrain");
  for (int cast = 0; cast < kGroundCasts; ++cast) {
    auto hit = Physics::Raycast(from, {0, -1, 0});
    if (!hit) return 0;
    if (hit->layer() == terrain) return hit->point.y + (hit->tag() == "WaterSurface" ? kWaterLift : 0.0f);
    from = {0, hit->point.y - 0.1f, 0};
  }
  return 0;
}

int TotalLanesNow() {
  auto hit = Physics::Raycast({0, kUnderTrack, 0}, {0, 1, 0});
  if (!hit || !hit->gameObject) return 3;
  const float width = std::fabs(hit->gameObject->transform().lossyScale().x);
  return width > kFiveLanesWidth ? 5 : width > kFourLanesWidth ? 4 : 3;
}

LaneRange LanesOf(int totalLanes) {
  return {.min = totalLanes >= 5 ? -2 : -1, .max = totalLanes >= 4 ? 2 : 1};
}

}  // namespace vt
