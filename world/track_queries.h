#pragma once
// Questions about the track and the runner on it. Rays into the physics world answer where the
// ground under the runner's spot (x = 0, z = 0) is and how many lanes it has. What a collider
// part is to the runner, and the runner's moves in numbers (how fast a lane change, how high and
// how long a jump, how long a roll at a speed) are read from the parts and the runner's own
// controller, so that the bot and the track's clear-path proof plan with the game's timings.

namespace vt {

class BoxCollider;
class HeroController;

/// The lowest and highest lane a swipe may start from on a track of a number of lanes.
struct LaneRange {
  int min = -1;
  int max = 1;
};

/// Height of the first track ground (layer "MCG-Terrain", without a BarrierInformation or with
/// one that marks solid ground) below `fromY` at the runner's spot, lifted to the swimming
/// height over water; 0 when there is none.
float GroundNear(float fromY);
/// Lanes of the ground under the runner's spot: 3, 4 or 5 from its width; 3 when there is none.
int TotalLanesNow();
/// Lanes of a ground piece of a width (its x scale).
int LanesOfWidth(float width);
/// Three lanes run -1 .. 1, four -1 .. 2 and five -2 .. 2.
LaneRange LanesOf(int totalLanes);

/// What a collider part is to the runner.
enum class PartRole {
  /// A trigger: passed through.
  none,
  /// Stood on and run up: track ground, decks, ramps, an obstacle's ground (neverFall).
  ground,
  /// Ends the run when met from the front or the side; can be stood on from above (barriers,
  /// trains, walls).
  solid,
  /// Ends the run at any touch (alwaysFall).
  deadly,
  /// Run through with a stumble that slows the run (slowSpeed).
  slows,
};
PartRole RoleOf(const BoxCollider& part);

/// The runner's moves in numbers. Lengths in world units, times in seconds.
struct RunnerReach {
  /// Seconds per frame the runner's moves are stepped with (the game's fixed frame).
  static constexpr float kFrame = 1.0f / 60;
  /// The rise of a jump slows by this much per frame, up to kRiseSlowMost times slower.
  static constexpr float kRiseSlowPerFrame = 0.01f;
  static constexpr float kRiseSlowMost = 1.5f;
  /// Downward pushes, times the game speed and numSpeedAct: at a jump's release, after a lane
  /// change and off an edge; and a roll in the air.
  static constexpr float kReleasePush = 5;
  static constexpr float kRollPush = 25;
  /// Units per second a lane change in the air sinks on top of gravity.
  static constexpr float kSinkInLaneChange = 15;

  float laneWidth = 5;
  /// Lane change, units per second.
  float laneSpeed = 33;
  float jumpHeight = 5;
  /// Rise of a jump before it slows, units per second.
  float riseSpeed = 17;
  float hangSeconds = 0.25f;
  float rollSeconds = 0.6f;
  /// Units per second squared, downward.
  float gravity = 30;
  /// numSpeedAct: scales the downward pushes.
  float pushScale = 2;
  /// The runner's box: full height, height while rolling, width and depth.
  float height = 2.47f, rollHeight = 1.235f, width = 1.17f, depth = 1.04f;
  /// Room kept between the feet and anything passed over (a plan's safety margin; the game's
  /// own runner has none).
  float footRoom = 0;

  /// Downward speed of a push of `push` at the game speed `speedGame`.
  float Push(float push, float speedGame) const { return push * speedGame * pushScale; }
};
/// The reach of a runner from its controller (tuning, collider, roll clip) and the world's
/// gravity (units per second squared, downward).
RunnerReach ReachOf(const HeroController& hero, float gravity);

/// The height of a plain jump over flat ground, frame by frame as the runner moves.
struct JumpArc {
  enum class Phase { ground, rise, hang, fall };
  Phase phase = Phase::ground;
  /// Above the take-off; negative once it has come down past it.
  float height = 0;
  float fallSpeed = 0;
  float riseSlow = 1;
  float hang = 0;
};
/// Starts a jump at the take-off height.
void StartJump(JumpArc& arc);
/// One frame of a jump's rise, hang or fall at the game speed `speedGame`.
void StepJump(const RunnerReach& reach, JumpArc& arc, float speedGame);
/// Seconds from take-off until a jump comes back down to the take-off height.
float JumpSeconds(const RunnerReach& reach, float speedGame);

}  // namespace vt
