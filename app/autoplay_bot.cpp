#include "app/autoplay_bot.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "runner/hero_controller.h"
#include "world/item_information.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"
#include "world/track_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vt {

namespace {
// The keys the game reads for each move (ui/page_main_game).
Key KeyOf(RunnerMove move) {
  switch (move) {
    case RunnerMove::left: return Key::kLeft;
    case RunnerMove::right: return Key::kRight;
    case RunnerMove::jump: return Key::kUp;
    case RunnerMove::roll: return Key::kDown;
    case RunnerMove::none: break;
  }
  return Key::kNone;
}

// A key pressed now is read by the game in the next frame: the runner steps one frame before
// any move the bot makes.
constexpr int kReactFrames = 1;
// A pick-up nearer than this along the track is already being taken or missed.
constexpr float kCoinsFrom = 2;
// A power-up or a key counts as this many coins.
constexpr int kRowWorth = 10;
// A runner this much below its jump's top has not reached it yet.
constexpr float kAtTop = 1e-3f;
// The ground is looked for from this high above the runner's feet; feet at most kOnGround
// above it stand on it.
constexpr float kLookDownFrom = 1.5f;
constexpr float kOnGround = 0.3f;
// Seconds between two taps to play while the menu waits.
constexpr float kTapEvery = 1;

// What a pick-up ahead is worth to the bot when it chooses a lane: a coin one, a power-up or
// a key as much as a row of coins, an exploding barrel (it takes coins) a row kept away from.
int WorthOf(TypeItems kind) {
  switch (kind) {
    case TypeItems::coin: return 1;
    case TypeItems::boomTNT: return -kRowWorth;
    case TypeItems::trap:
    case TypeItems::nextGate:
    case TypeItems::startTunner:
    case TypeItems::endTunner:
    case TypeItems::playAudio:
    case TypeItems::waterRamp: return 0;
    default: return kRowWorth;
  }
}
}  // namespace

void AutoplayBot::Reflect(FieldVisitor& v) {
  v.Field("lookAheadSeconds", lookAheadSeconds);
  v.Field("thinkEvery", thinkEvery);
  v.Field("margin", margin);
  v.Field("coinSeconds", coinSeconds);
  v.Field("playfulness", playfulness);
  v.Field("calmSeconds", calmSeconds);
  v.Field("earlySeconds", earlySeconds);
}

void AutoplayBot::Press(RunnerMove move) {
  const Key key = KeyOf(move);
  if (key == Key::kNone) return;
  // A tap: down and up before the next frame, which reads it as a key that went down.
  Input::FeedKey(key, true);
  Input::FeedKey(key, false);
  if (move == RunnerMove::roll) rollStarted_ = static_cast<float>(Time::time);
  ++moves_;
}

// In the menu the bot taps to play with Return, as a player at a keyboard does, once a second
// until a run starts (the menu takes no tap while it is still loading).
void AutoplayBot::TapToPlay() {
  since_ += Time::deltaTime;
  if (since_ < kTapEvery) return;
  since_ = 0;
  Input::FeedKey(Key::kReturn, true);
  Input::FeedKey(Key::kReturn, false);
}

RunnerPose AutoplayBot::PoseOf(const HeroController& hero) const {
  using Phase = JumpArc::Phase;
  RunnerPose pose;
  const Vec3 p = hero.transform().position();
  pose.x = p.x;
  pose.lane = hero.numberLaneNew;
  pose.heading = hero.mesStartMove ? hero.sightCheckMove : 0;
  pose.base = p.y;
  pose.jumped = hero.mesSwipeJump;
  const Rigidbody* body = hero.body();
  const float fallSpeed = body ? std::max(0.0f, -body->velocity().y) : 0.0f;
  if (hero.mesStartJump) {
    pose.base = hero.maxHeightJump - reach_.jumpHeight;
    pose.arc.height = p.y - pose.base;
    pose.arc.phase = p.y >= hero.maxHeightJump - kAtTop ? Phase::hang : Phase::rise;
    pose.arc.riseSlow = hero.timeBeginJump;
    pose.arc.hang = hero.countTimeFallNormal;
  } else {
    // What the runner stands on, seen from just above its feet: a runner sunk a little into
    // the ground is seen standing on it, as a player sees it. Until the game has it land, it
    // falls (a jump is refused before that).
    const std::uint32_t notTheRunner = Layers::kAll & ~(1u << hero.gameObject()->layer());
    const auto under = Physics::Raycast({p.x, p.y + kLookDownFrom, 0}, {0, -1, 0}, 2 * kLookDownFrom, notTheRunner, false);
    const bool landed = hero.doneJumpHero && !hero.checkFalling;
    if (landed && under && p.y - under->point.y < kOnGround && under->point.y - p.y < kLookDownFrom) {
      pose.base = std::max(p.y, under->point.y);
    } else {
      pose.arc.phase = Phase::fall;
      pose.arc.fallSpeed = fallSpeed;
      // Sunk into the ground in the frame it lands: about to stand on it, not inside it.
      if (under && under->point.y > p.y) pose.base = under->point.y;
    }
  }
  if (hero.isDown) {
    const float rolled = rollStarted_ < 0 ? 0 : static_cast<float>(Time::time) - rollStarted_;
    pose.roll = std::clamp(reach_.rollSeconds - rolled, RunnerReach::kFrame, reach_.rollSeconds);
  }
  return pose;
}

int AutoplayBot::PickUpSide(const HeroController& hero, float ahead) {
  auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get());
  if (!terrain) return 0;
  int worth[3] = {0, 0, 0};
  for (const Ref<SceneObject>& c : terrain->listShowTerrain)
    if (SceneObject* chunk = c.get()) {
      items_.clear();
      chunk->GetComponentsInChildren(items_);
      for (const ItemInformation* item : items_) {
        const Vec3 at = item->transform().position();
        if (at.z < kCoinsFrom || at.z > ahead) continue;
        const int side = static_cast<int>(std::lround(at.x / hero.moveLeftRight)) - hero.numberLaneNew;
        if (side >= -1 && side <= 1) worth[side + 1] += WorthOf(item->typeItem);
      }
    }
  const int best = worth[0] > worth[2] ? -1 : 1;
  return worth[best + 1] > worth[1] ? best : 0;
}

void AutoplayBot::WatchRun() {
  const bool playing = Modules.statusGame == StatusGame::play;
  if (playing && runStarted_ < 0) {
    runStarted_ = Time::time;
  } else if (!playing && runStarted_ >= 0 && Modules.statusGame == StatusGame::over) {
    const float seconds = static_cast<float>(Time::time - runStarted_);
    runSeconds_.push_back(seconds);
    runStarted_ = -1;
    char line[160];
    std::snprintf(line, sizeof line, "AutoplayBot: run %zu ended after %.1f s, %d plans found no way; a new run follows",
                  runSeconds_.size(), seconds, blindPlans_);
    Log(line);
  }
}

void AutoplayBot::OnDestroy() {
  if (runStarted_ < 0) return;
  char line[120];
  std::snprintf(line, sizeof line, "AutoplayBot: run %zu still going after %.1f s when the game ends",
                runSeconds_.size() + 1, static_cast<float>(Time::time - runStarted_));
  Log(line);
}

void AutoplayBot::Update() {
  const std::uint64_t before = countAllocations_ ? countAllocations_() : 0;
  Think();
  if (countAllocations_) allocations_ += countAllocations_() - before;
}

void AutoplayBot::Think() {
  WatchRun();
  if (Modules.statusGame == StatusGame::menu) return TapToPlay();
  if (Modules.statusGame != StatusGame::play) return;
  SceneObject* heroObject = Modules.mainCharacter.get();
  HeroController* hero = heroObject ? heroObject->GetComponent<HeroController>() : nullptr;
  auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get());
  if (!hero || !terrain || terrain->Turning()) return;
  if (!hero->isDown) rollStarted_ = -1;
  since_ += Time::deltaTime;
  if (since_ < thinkEvery) return;
  since_ = 0;
  if (!reachKnown_) {
    reach_ = ReachOf(*hero, Physics::gravity().y);
    reachKnown_ = true;
  }

  // The track ahead as it stands now, read from the visible chunks.
  const float speed = Modules.speedGameNow * Modules.speedAddMoreUse;
  const float worldSpeed = terrain->numEditSpeed * speed;
  TrackStretch track;
  track.authored = false;
  float end = 0;
  for (const Ref<SceneObject>& c : terrain->listShowTerrain)
    if (SceneObject* chunk = c.get())
      if (const auto* info = chunk->GetComponent<TerrainInformation>()) {
        const float z = chunk->transform().position().z;
        track.Add(*chunk, z, info->codeTerrain, [](const SceneObject& o) { return o.activeInHierarchy(); });
        end = std::max(end, z + 0.5f * info->lengthTerrain);
      }
  track.length = std::min(end, std::max(worldSpeed * lookAheadSeconds, 1.0f));
  // A roll started in the air is left out of the bot's plans: it has to land on the frame.
  track.rollsInAir = false;
  track.Seal();

  // Planned with room to spare around the runner; without it when that finds no way.
  RunnerReach careful = reach_;
  careful.width += 2 * margin;
  careful.depth += 2 * margin;
  careful.height += margin;
  careful.footRoom = margin;
  // Around what slows the runner when it can be, through it when it must.
  const RunnerPose pose = PoseOf(*hero);
  track.slowsBlock = true;
  ClearPath plan = FindClearPath(track, careful, speed, terrain->numEditSpeed, &pose, RunnerMove::none, kReactFrames);
  const RunnerReach* planned = &careful;
  if (!plan.clear) {
    track.slowsBlock = false;
    plan = FindClearPath(track, careful, speed, terrain->numEditSpeed, &pose, RunnerMove::none, kReactFrames);
  }
  if (!plan.clear) {
    plan = FindClearPath(track, reach_, speed, terrain->numEditSpeed, &pose, RunnerMove::none, kReactFrames);
    planned = &reach_;
  }
  // Cornered in the air: a roll drops the runner at once, and may still take it under.
  if (!plan.clear && pose.arc.phase != JumpArc::Phase::ground) {
    track.rollsInAir = true;
    plan = FindClearPath(track, reach_, speed, terrain->numEditSpeed, &pose, RunnerMove::none, kReactFrames);
  }
  if (!plan.clear) {
    ++blindPlans_;
    return;
  }
  // A move the plan needs soon is made now when a clear path follows it: a plan keeps each
  // move to its last moment, and the game can take a frame or two longer than the plan.
  if (plan.first != RunnerMove::none &&
      (plan.firstFrame <= kReactFrames ||
       (plan.firstFrame <= static_cast<int>(earlySeconds / RunnerReach::kFrame) &&
        FindClearPath(track, *planned, speed, terrain->numEditSpeed, &pose, plan.first, kReactFrames).clear))) {
    Press(plan.first);
    return;
  }

  // Nothing to dodge now: coins in a neighbouring lane, or a move for variety, when a clear
  // path follows.
  const bool settled = pose.heading == 0 && pose.arc.phase == JumpArc::Phase::ground;
  if (!settled) return;
  RunnerMove whim = RunnerMove::none;
  // The first run's guide asks for left, right, jump and roll, in that order.
  const RunnerMove guided[] = {RunnerMove::left, RunnerMove::right, RunnerMove::jump, RunnerMove::roll};
  if (Modules.gameGuide == "YES" && Modules.stepGuide >= 0 && Modules.stepGuide < 4) {
    whim = guided[Modules.stepGuide];
  } else if (const int side = PickUpSide(*hero, worldSpeed * coinSeconds); side != 0) {
    whim = side < 0 ? RunnerMove::left : RunnerMove::right;
  } else if (Random::Global().Value() < playfulness) {
    const RunnerMove any[] = {RunnerMove::left, RunnerMove::right, RunnerMove::jump, RunnerMove::roll};
    whim = any[Random::Global().Range(0, 4)];
  }
  if (whim == RunnerMove::none) return;
  // Only a detour after which the way ahead stays calm for a while.
  const ClearPath after = FindClearPath(track, *planned, speed, terrain->numEditSpeed, &pose, whim, kReactFrames);
  const int calmFrames = static_cast<int>(calmSeconds / RunnerReach::kFrame);
  if (after.clear && (after.secondFrame < 0 || after.secondFrame >= calmFrames)) Press(whim);
}

}  // namespace vt
