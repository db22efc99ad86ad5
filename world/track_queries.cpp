#include "world/track_queries.h"

#include "engine/anim/animation_clip.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "runner/hero_controller.h"
#include "world/barrier_information.h"

#include <algorithm>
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
// A jump is followed frame by frame for at most this long before it counts as endless.
constexpr int kLongestJumpFrames = 600;
}  // namespace

float GroundNear(float fromY) {
  Vec3 from{0, fromY, 0};
  const int terrain = Layers::NameToLayer("MCG-Terrain");
  for (int cast = 0; cast < kGroundCasts; ++cast) {
    auto hit = Physics::Raycast(from, {0, -1, 0});
    if (!hit) return 0;
    // Ground is the track's own (no BarrierInformation), or an obstacle part that is solid ground.
    const BarrierInformation* bi = hit->gameObject ? hit->gameObject->GetComponent<BarrierInformation>() : nullptr;
    if (hit->layer() == terrain && (!bi || bi->neverDestroy))
      return hit->point.y + (hit->tag() == "WaterSurface" ? kWaterLift : 0.0f);
    from = {0, hit->point.y - 0.1f, 0};
  }
  return 0;
}

int LanesOfWidth(float width) {
  width = std::fabs(width);
  return width > kFiveLanesWidth ? 5 : width > kFourLanesWidth ? 4 : 3;
}

int TotalLanesNow() {
  auto hit = Physics::Raycast({0, kUnderTrack, 0}, {0, 1, 0});
  if (!hit || !hit->gameObject) return 3;
  return LanesOfWidth(hit->gameObject->transform().lossyScale().x);
}

LaneRange LanesOf(int totalLanes) {
  return {.min = totalLanes >= 5 ? -2 : -1, .max = totalLanes >= 4 ? 2 : 1};
}

PartRole RoleOf(const BoxCollider& part) {
  if (part.isTrigger()) return PartRole::none;
  const SceneObject& o = *part.gameObject();
  const auto* info = o.GetComponent<BarrierInformation>();
  if (info && info->typeBarrier == TypeBarrier::slowSpeed) return PartRole::slows;
  if (info && info->typeBarrier == TypeBarrier::alwaysFall) return PartRole::deadly;
  // A neverFall part met head-on is stepped onto (a ramp up a train); ground without a part's
  // information, or with neverDestroy, is the track's own.
  if (info && info->typeBarrier == TypeBarrier::neverFall) return PartRole::ground;
  const bool terrain = o.layer() == Layers::NameToLayer("MCG-Terrain");
  return terrain && (!info || info->neverDestroy) ? PartRole::ground : PartRole::solid;
}

RunnerReach ReachOf(const HeroController& hero, float gravity) {
  RunnerReach r;
  r.laneWidth = hero.moveLeftRight;
  r.laneSpeed = hero.numSpeedAct * hero.speedMoveLeftRight;
  r.jumpHeight = hero.jumpNormalHeight;
  r.riseSpeed = hero.speedJumpNormal * hero.numSpeedAct;
  r.hangSeconds = hero.timeFallNormal;
  r.pushScale = hero.numSpeedAct;
  r.gravity = std::fabs(gravity);
  // A roll lasts as long as its clip plays, at the character's animation speed.
  if (!hero.aniDownNormal.empty() && hero.aniDownNormal.front() && hero.numSpeedAni > 0)
    r.rollSeconds = hero.aniDownNormal.front()->length / hero.numSpeedAni;
  if (SceneObject* c = hero.myCollider.get())
    if (const auto* box = c->GetComponent<BoxCollider>()) {
      const Vec3 size = glm::abs(box->size() * c->transform().lossyScale());
      // A roll halves the collider's height and keeps its foot where it was.
      r.height = size.y;
      r.rollHeight = size.y * 0.5f;
      r.width = size.x;
      r.depth = size.z;
    }
  return r;
}

void StartJump(JumpArc& arc) { arc = {.phase = JumpArc::Phase::rise}; }

void StepJump(const RunnerReach& reach, JumpArc& arc, float speedGame) {
  const float dt = RunnerReach::kFrame;
  switch (arc.phase) {
    case JumpArc::Phase::ground: return;
    case JumpArc::Phase::rise:
      arc.riseSlow = std::min(arc.riseSlow + RunnerReach::kRiseSlowPerFrame, RunnerReach::kRiseSlowMost);
      arc.height = std::min(arc.height + reach.riseSpeed / arc.riseSlow * dt, reach.jumpHeight);
      // The top is reached in this frame's rise and the hang starts counting at once.
      if (arc.height >= reach.jumpHeight) arc.phase = JumpArc::Phase::hang;
      else return;
      [[fallthrough]];
    case JumpArc::Phase::hang:
      if (arc.hang < reach.hangSeconds) {
        arc.hang += dt;
        return;
      }
      arc.phase = JumpArc::Phase::fall;
      arc.fallSpeed = reach.Push(RunnerReach::kReleasePush, speedGame);
      return;
    case JumpArc::Phase::fall:
      arc.fallSpeed += reach.gravity * dt;
      arc.height -= arc.fallSpeed * dt;
      return;
  }
}

float JumpSeconds(const RunnerReach& reach, float speedGame) {
  JumpArc arc;
  StartJump(arc);
  int frames = 0;
  while (frames < kLongestJumpFrames && !(arc.phase == JumpArc::Phase::fall && arc.height <= 0)) {
    StepJump(reach, arc, speedGame);
    ++frames;
  }
  return static_cast<float>(frames) * RunnerReach::kFrame;
}

}  // namespace vt
