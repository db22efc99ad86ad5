#include "app/autoplay_bot.h"

#include "core/modules.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "runner/hero_controller.h"
#include "world/crossroads.h"
#include "world/terrain_controller.h"
#include "world/track_queries.h"

#include <cmath>

namespace vt {

void AutoplayBot::Reflect(FieldVisitor& v) {
  v.Field("lookAheadSeconds", lookAheadSeconds);
  v.Field("thinkEvery", thinkEvery);
  v.Field("playfulness", playfulness);
}

bool AutoplayBot::Blocked(float x, float y, float ahead) const {
  auto hit = Physics::Raycast({x, y, 0.5f}, {0, 0, 1}, ahead, Layers::kAll, false);
  return hit && !(hit->gameObject && hit->gameObject->GetComponent<Crossroads>());
}

float AutoplayBot::LaneDanger(HeroController& hero, int lane, float ahead) const {
  const float x = static_cast<float>(lane) * hero.moveLeftRight;
  const float y = hero.transform().position().y;
  float danger = 0;
  // Ground under the lane a little way ahead; a gap is the worst.
  for (float z : {4.0f, ahead * 0.5f, ahead}) {
    auto ground = Physics::Raycast({x, y + 3, z}, {0, -1, 0}, 40, Layers::kAll, false);
    if (!ground || ground->point.y < y - 6) danger += 10;
  }
  if (Blocked(x, y + 0.6f, ahead) && Blocked(x, y + 3.0f, ahead)) danger += 5;
  return danger;
}

void AutoplayBot::Update() {
  if (Modules.statusGame != StatusGame::play) return;
  SceneObject* heroObject = Modules.mainCharacter.get();
  HeroController* hero = heroObject ? heroObject->GetComponent<HeroController>() : nullptr;
  if (!hero) return;
  since_ += Time::deltaTime;
  if (since_ < thinkEvery) return;
  since_ = 0;

  auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get());
  const float speed = terrain ? terrain->numEditSpeed * Modules.speedGameNow : 20.0f;
  const float ahead = std::max(8.0f, speed * lookAheadSeconds);
  const int lane = hero->numberLaneNew;
  const Vec3 p = hero->transform().position();

  // A wall across every lane with a junction to the side: turn there.
  if (Blocked(p.x, p.y + 1.5f, ahead)) {
    for (const float dir : {-1.0f, 1.0f}) {
      auto side = Physics::Raycast(p + Vec3(0, 1, 0), {dir, 0, 0}, 40, Layers::kAll, true);
      if (side && side->gameObject && side->gameObject->GetComponent<Crossroads>()) {
        dir < 0 ? hero->MoveLeft(true) : hero->MoveRight(true);
        ++moves_;
        return;
      }
    }
  }

  // Low things are jumped, high things rolled under.
  const bool low = Blocked(p.x, p.y + 0.6f, ahead * 0.45f);
  const bool high = Blocked(p.x, p.y + 3.0f, ahead * 0.45f);
  if (low && !high) {
    hero->MoveUp(true);
    ++moves_;
    return;
  }
  if (high && !low) {
    hero->MoveDown(true);
    ++moves_;
    return;
  }

  // Otherwise the safest lane within the track, preferring to stay.
  const LaneRange lanes = LanesOf(TotalLanesNow());
  const int minLane = lanes.min;
  const int maxLane = lanes.max;
  int best = lane;
  float bestDanger = LaneDanger(*hero, lane, ahead) - 0.5f;
  for (int l : {lane - 1, lane + 1}) {
    if (l < minLane || l > maxLane) continue;
    const float d = LaneDanger(*hero, l, ahead);
    if (d < bestDanger) {
      best = l;
      bestDanger = d;
    }
  }
  if (lane > maxLane) best = maxLane;
  if (lane < minLane) best = minLane;
  if (best == lane && Random::Global().Value() < playfulness) {
    const float r = Random::Global().Value();
    if (r < 0.5f) best = lane + (Random::Global().Value() < 0.5f ? -1 : 1);
    else if (r < 0.8f) hero->MoveUp(true);
    else hero->MoveDown(true);
    // A whim never takes the runner into a lane that ends or is blocked.
    if (best < minLane || best > maxLane || (best != lane && LaneDanger(*hero, best, ahead) > bestDanger + 0.5f)) best = lane;
    ++moves_;
  }
  if (best < lane) {
    hero->MoveLeft(true);
    ++moves_;
  } else if (best > lane) {
    hero->MoveRight(true);
    ++moves_;
  }
}

}  // namespace vt
