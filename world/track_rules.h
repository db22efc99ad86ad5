#pragma once
// The rules track content must keep for the streamer and the runner to work, in one place for
// the content validator, the package builder and the content test. A template: a chunk of
// sensible length with a code, a chance of alternatives in percent, the four containers the
// reset walks, and at a crossroads the pivot that turns and both sides pointing back at the
// chunk. The track: every code of every scene has one template, each scene is of one kind,
// normal scenes are longer than the visible stretch and start behind the menu, bonus and
// temple lists are not empty and name real scenes, random alternatives are chunks of the same
// scene with the same length. The streamer still guards each at run time.
//
// Fair by construction: every chunk, and every two chunks that can follow each other, leave
// the runner a clear path at every speed of a run, searched with the runner's own moves
// (world/track_queries.h). The bot plays by the same search.

#include "engine/base/math.h"
#include "world/track_queries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vt {

class CreatePoolTerrains;
class SceneObject;
class TerrainController;

/// World units along z.
constexpr float kMinChunkLength = 30;
constexpr float kMaxChunkLength = 60;

/// One line per broken rule of a chunk template, each starting with `name`.
std::vector<std::string> CheckTemplateRules(const SceneObject& chunk, const std::string& name);

/// One line per broken rule of the track (the templates' rules included).
std::vector<std::string> CheckTrackRules(const CreatePoolTerrains& pool, const TerrainController& terrain);

/// A collider part laid out along a stretch of track: x across, y up, s the distance along the
/// stretch in the direction of running (world z for a stretch read in place).
struct TrackPart {
  Vec3 min{0}, max{0};
  /// A part turned other than by quarter turns about y (a ramp) maps to the unit box by this.
  bool sloped = false;
  Mat4 unitFromTrack{1};
  PartRole role = PartRole::none;
  /// The x scale of its object: the lane count of ground.
  float width = 0;
  /// Of the obstacle it belongs to: own speed (speedMove) and the s of its near end.
  float speedMove = 0;
  float nearEnd = 0;
  /// "CODE: path/of/the/part".
  std::string name;
};

/// The parts of chunks placed one after another.
struct TrackStretch {
  std::vector<TrackPart> parts;
  /// The search succeeds on reaching this s.
  float length = 0;
  /// Rolling pieces stand where they were authored and have rolled since they came within
  /// reach (a template); otherwise they stand where they are now (a stretch read in place).
  bool authored = true;
  /// Parts that slow the runner are kept out of like solid ones (a stumble brings the chaser
  /// nearer; two close together end the run).
  bool slowsBlock = false;
  /// A roll may start in the air (it drops the runner at once); without, only on the ground.
  bool rollsInAir = true;

  /// Adds the colliders of `chunk` for which `live` holds, its origin placed at s = `centre`.
  void Add(const SceneObject& chunk, float centre, const std::string& code,
           const std::function<bool(const SceneObject&)>& live);
  /// Adds the parts of another stretch moved `shift` along s.
  void Add(const TrackStretch& other, float shift);
  /// Parts sorted for the search; call after the last Add.
  void Seal();

  /// Filled by Seal: the parts that roll, and the others by stretches of kCell along s.
  static constexpr float kCell = 2;
  std::vector<std::uint32_t> rolling;
  std::vector<std::vector<std::uint32_t>> cells;
  float cellsFrom = 0;
};

/// The runner as the search moves it: lane and lane change, height, jump, roll.
struct RunnerPose {
  float x = 0;
  int lane = 0;
  /// A lane change under way: -1 left, +1 right, 0 none.
  int heading = 0;
  /// Height of the take-off or the ground stood on; the runner's feet are at base + arc.height.
  float base = 0;
  JumpArc arc;
  /// Seconds of roll left; 0 when not rolling.
  float roll = 0;
  /// A jump started since the last lane change began (no push when that change ends).
  bool jumped = false;
  float y() const { return base + arc.height; }
};

enum class RunnerMove { none, left, right, jump, roll };

/// What a search found. When there is no path, `blocker` names the part the furthest attempt
/// met (or the missing ground), `at` its s and `lane` the lane it happened in.
struct ClearPath {
  bool clear = false;
  /// The first move of the path and the frame it is made in; the frame of the move after it
  /// (-1 when there is none).
  RunnerMove first = RunnerMove::none;
  int firstFrame = 0;
  int secondFrame = -1;
  std::string blocker;
  float at = 0;
  int lane = 0;
};

/// The speeds a run goes through, in game speed: from the start speed to the cap the score
/// marks raise it to.
std::vector<float> SampledRunSpeeds();

/// Searches the stretch for a way to its end at game speed `speedGame` (the world moves at
/// numEditSpeed times it). From `start` when given, else from the ground in every lane at s = 0;
/// with `firstMove` only ways that make that move at once. The first move is made no sooner
/// than `reactFrames` frames in (a key pressed now is read in the next frame).
ClearPath FindClearPath(const TrackStretch& stretch, const RunnerReach& reach, float speedGame, float numEditSpeed,
                        const RunnerPose* start = nullptr, RunnerMove firstMove = RunnerMove::none,
                        int reactFrames = 0);

/// One line per chunk, join of two chunks or shown variant of them without a clear path at a
/// sampled speed, naming the chunk, the obstacle and the speed.
std::vector<std::string> CheckClearPaths(const CreatePoolTerrains& pool, const TerrainController& terrain,
                                         const RunnerReach& reach);

}  // namespace vt
