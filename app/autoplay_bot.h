#pragma once
// A bot that plays the real game through its keys. It reads the track ahead from the visible
// chunks (the same parts and the same clear-path search that prove the content fair,
// world/track_rules.h), plans with the runner's own timings, and presses a key the frame the
// plan needs a move, the way a player would. It takes coins and power-ups in a neighbouring
// lane when a clear path follows the lane change, keeps away from exploding barrels, and
// follows the first run's guide. For demos, soak runs and benchmarks.

#include "engine/scene/component.h"
#include "world/track_queries.h"

#include <cstdint>
#include <vector>

namespace vt {

class HeroController;
class ItemInformation;
struct RunnerPose;
struct TrackStretch;
enum class RunnerMove;

class AutoplayBot : public Component {
  VT_COMPONENT(AutoplayBot)
 public:
  static constexpr int kExecutionOrder = -90;

  /// Seconds of track ahead the bot plans through.
  float lookAheadSeconds = 2.0f;
  /// Seconds between plans (three frames: about as often as a player can react).
  float thinkEvery = 0.05f;
  /// World units the bot keeps clear of things, around the runner's box, for what its plan
  /// cannot know (a frame of delay between a key and the move, contacts, the physics step).
  float margin = 0.35f;
  /// Seconds of track ahead in which pick-ups draw the bot to their lane.
  float coinSeconds = 1.2f;
  /// Chance per plan of a move made only for variety, when a clear path follows it (off by
  /// default: a whim can leave only ways that need moves on the frame).
  float playfulness = 0;
  /// Seconds a coin or variety move must leave before the next move its path needs.
  float calmSeconds = 0.6f;
  /// A move the plan needs within this many seconds is made at once when it can be.
  float earlySeconds = 0.3f;

  void Reflect(FieldVisitor& v) override;
  void Update() override;
  void OnDestroy() override;

  int moves() const { return moves_; }
  /// Plans that found no clear path.
  int blindPlans() const { return blindPlans_; }
  /// Heap allocations the bot's own planning has made, counted with `count` (the program's
  /// allocation counter, where it has one), so that a run can tell them from the game's.
  void CountAllocationsWith(std::uint64_t (*count)()) { countAllocations_ = count; }
  std::uint64_t allocations() const { return allocations_; }
  /// Seconds of game time each run lasted, once it has ended.
  const std::vector<float>& runSeconds() const { return runSeconds_; }

 private:
  /// Reads the track, plans, and presses the key the plan needs now.
  void Think();
  void Press(RunnerMove move);
  void TapToPlay();
  RunnerPose PoseOf(const HeroController& hero) const;
  /// The lane (-1 or +1 from the runner's) with more worth picking up ahead than its own
  /// (coins, power-ups and keys; exploding barrels count against a lane), or 0.
  int PickUpSide(const HeroController& hero, float ahead);

  /// Notes the start and end of runs; logs each end with its length.
  void WatchRun();

  float since_ = 0;
  float rollStarted_ = -1;
  double runStarted_ = -1;
  std::vector<float> runSeconds_;
  bool reachKnown_ = false;
  RunnerReach reach_;
  int moves_ = 0;
  int blindPlans_ = 0;
  std::vector<ItemInformation*> items_;
  std::uint64_t (*countAllocations_)() = nullptr;
  std::uint64_t allocations_ = 0;
};

}  // namespace vt
