#pragma once
// Questions about the stretch of track under the runner's spot (x = 0, z = 0), answered by
// rays into the physics world: where its ground is and how many lanes it has.

namespace vt {

/// The lowest and highest lane a swipe may start from on a track of a number of lanes.
struct LaneRange {
  int min = -1;
  int max = 1;
};

/// Height of the first track ground (layer "MCG-Terrain") below `fromY` at the runner's spot,
/// lifted to the swimming height over water; 0 when there is none.
float GroundNear(float fromY);
/// Lanes of the ground under the runner's spot: 3, 4 or 5 from its width; 3 when there is none.
int TotalLanesNow();
/// Three lanes run -1 .. 1, four -1 .. 2 and five -2 .. 2.
LaneRange LanesOf(int totalLanes);

}  // namespace vt
