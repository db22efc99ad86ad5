/*
 * Feeds a stream of pooled coins and items into the air ahead of the runner while the airborne
 * layer is in use. FixedUpdate places at most one coin per step, measured against the coin that
 * oldIndexCoins remembers, and ends each run by changing lane and drawing a new length. Part way
 * through a run PlaceItemsBeside may fill the neighbouring lanes, with lanes chosen from the same
 * indexLane. Placed pieces hang under the farthest chunk until ResetAllItems takes them back,
 * once, when the layer falls idle. The effect methods at the end borrow an idle effect and do
 * nothing when none is free.
 */
#include "world/high_items_controller.h"

#include "core/modules.h"
#include "core/scene_helpers.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/render/particle_system.h"
#include "engine/scene/engine.h"
#include "world/item_information.h"
#include "world/play_particle.h"
#include "world/random_pick.h"
#include "world/terrain_controller.h"
#include "world/track_piece.h"

namespace vt {

namespace {
// An empty reference is not off, so a search for a free piece passes over it.
bool Off(const SceneObject* o) { return o && !o->activeInHierarchy(); }

int RandomSideLane() { return Random::Global().Range(0, 2) == 0 ? -1 : 1; }

// Flight items that come beside a run only during a jumper ride, each then at even odds.
bool IsFlightItem(TypeItems kind) {
  return kind == TypeItems::jetpack || kind == TypeItems::hoverbike || kind == TypeItems::jetball;
}
// A draw of 0..99 at or below this keeps a flight item.
constexpr int kFlightItemKeep = 49;

// Relies on listShowTerrain keeping its farthest chunk last. On null, Place leaves the piece under
// its present parent.
SceneObject* FarthestChunk() {
  auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get());
  if (!terrain || terrain->listShowTerrain.empty()) return nullptr;
  return terrain->listShowTerrain.back().get();
}
}  // namespace

void HighItemsController::Reflect(FieldVisitor& v) {
  v.Field("heighItems", heighItems);
  v.Field("farMaxItems", farMaxItems);
  v.Field("rangeChange", rangeChange);
  v.Field("percentItems", percentItems);
  v.Field("listCoins", listCoins);
  v.Field("listItems", listItems);
  v.Field("listParCoins", listParCoins);
  v.Field("listParEatCoins", listParEatCoins);
  v.Field("listParEatItems", listParEatItems);
  v.Field("listParBoom", listParBoom);
  v.Field("lockAllItem", lockAllItem);
  v.Field("oldIndexCoins", oldIndexCoins);
  v.Field("runCoinLane", runCoinLane);
  v.Field("totalCoinLane", totalCoinLane);
  v.Field("indexLane", indexLane);
  v.Field("oldLane", oldLane);
  v.Field("distance", distance);
}

void HighItemsController::Awake() {
  // One stream for the whole process: the game scene is loaded and left around it.
  Engine::Current().DontDestroyOnLoad(gameObject());
  Modules.poolOthers = gameObject();
  // A pass over listItems adds each entry at most once, so this capacity is enough for
  // PlaceItemsBeside.
  candidates_.reserve(listItems.size());
  // The pooled pieces are the airborne layer's whatever prefab they were made from: they show
  // only while a flight uses it.
  for (const auto* list : {&listCoins, &listItems})
    for (const Ref<SceneObject>& ref : *list)
      if (SceneObject* o = ref.get())
        if (auto* item = o->GetComponent<ItemInformation>()) item->heightItem = true;
}

HighItemsController* HighItemsController::Find() {
  SceneObject* pool = Modules.poolOthers.get();
  return pool ? pool->GetComponent<HighItemsController>() : nullptr;
}

SceneObject* HighItemsController::Coin(int index) const {
  if (index < 0 || index >= static_cast<int>(listCoins.size())) return nullptr;
  return listCoins[static_cast<std::size_t>(index)].get();
}

// Placed pieces hang under track chunks and sparkles under the coins they decorated, so all must
// be moved home, not only hidden.
void HighItemsController::ResetAllItems() {
  SceneObject* home = gameObject();
  for (const auto* list : {&listCoins, &listItems})
    for (const Ref<SceneObject>& ref : *list)
      if (SceneObject* o = ref.get()) {
        o->SetActive(false);
        o->SetParent(home);
      }
  for (const Ref<SceneObject>& ref : listParCoins)
    if (SceneObject* o = ref.get()) o->SetParent(home);
}

void HighItemsController::FixedUpdate() {
  if (Modules.statusGame != StatusGame::play) return;
  if (!AirborneLayerInUse()) {
    // The flag limits the reset to the first idle step; the next step with the layer in use clears
    // it.
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  SceneObject* last = Coin(oldIndexCoins);
  // An index out of range or an empty slot falls back to slot 0; without a coin there, no stream
  // starts.
  if (!last) {
    oldIndexCoins = 0;
    last = Coin(0);
    if (!last) return;
  }
  // Besides a fresh start, this catches a last coin that has been switched off since, whose
  // position can no longer serve for spacing.
  if (Off(last)) {
    // A new stream: it starts in the current lane.
    Place(last, kLaneWidth * static_cast<float>(indexLane));
    NewRun();
    return;
  }
  // With the defaults the next coin waits until the last is at z 45 or nearer. If a step finds it
  // at 44.6, the gap becomes 5.4: spacing is never below distance, but can exceed it by one step's
  // travel.
  if (last->transform().position().z > farMaxItems - distance) return;
  int index = -1;
  for (std::size_t i = 0; i < listCoins.size() && index < 0; ++i)
    if (Off(listCoins[i].get())) index = static_cast<int>(i);
  // With every coin in use the run pauses, its count unchanged, and the search repeats next step.
  if (index < 0) return;
  float x = kLaneWidth * static_cast<float>(indexLane);
  if (oldLane != indexLane) {
    // The coin after a lane change sits half way between the lanes.
    x = 0.5f * kLaneWidth * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
    oldLane = indexLane;
  }
  Place(Coin(index), x);
  oldIndexCoins = index;
  ++runCoinLane;
  // With a minimum length of 15 this is 7.5, rounded to 8, which every run reaches. It must come
  // before the lane change below, because the items are laid out around the lane of the coin just
  // placed.
  if (runCoinLane == RoundToInt(rangeChange.x * 0.5f)) PlaceItemsBeside();
  if (runCoinLane >= totalCoinLane) {
    oldLane = indexLane;
    // Runs alternate between the middle and a side, so one end of each change is lane 0. The
    // half-way formula above depends on that: 0 to 1 gives x 2.5, and -1 to 0 gives -2.5.
    indexLane = indexLane != 0 ? 0 : RandomSideLane();
    NewRun();
  }
}

// The upper bound is excluded, so 15 and 30 give lengths of 15 to 29. Counting from 1, a length of
// 15 leaves FixedUpdate 14 coins to place.
void HighItemsController::NewRun() {
  totalCoinLane = Random::Global().Range(RoundToInt(rangeChange.x), RoundToInt(rangeChange.y));
  runCoinLane = 1;
}

// CallStart comes last because it may refuse the piece and switch it off; activating afterwards
// would show a refused piece. The object must not be null.
void HighItemsController::Place(SceneObject* o, float x) {
  o->transform().SetPosition({x, heighItems, farMaxItems});
  o->SetActive(true);
  if (SceneObject* chunk = FarthestChunk()) o->SetParent(chunk);
  if (auto* item = o->GetComponent<ItemInformation>()) item->CallStart();
}

void HighItemsController::PlaceItemsBeside() {
  const bool jumper = Modules.useJumper;
  if (!jumper && !RollPercent(percentItems)) return;
  candidates_.clear();
  for (const Ref<SceneObject>& ref : listItems) {
    SceneObject* o = ref.get();
    // This also drops empty references, so the object is valid from here on.
    if (!Off(o)) continue;
    const auto* item = o->GetComponent<ItemInformation>();
    // A piece without ItemInformation counts as a coin and passes both filters below.
    const TypeItems kind = item ? item->typeItem : TypeItems::coin;
    if (kind == TypeItems::hoverbike && !Modules.allowHoverbike) continue;
    if (IsFlightItem(kind) && (!jumper || Random::Global().Range(0, 100) > kFlightItemKeep)) continue;
    candidates_.push_back(o);
  }
  // The condition covers both tests: a jumper ride always asks for two items, other runs for one
  // or two at even odds.
  const int count = jumper || Random::Global().Range(0, 2) == 1 ? 2 : 1;
  int lanes[2] = {0, 0};
  if (count == 2) {
    // A pair is given up whole when only one candidate is left.
    if (candidates_.size() < 2) return;
    // The two lanes beside the coins.
    lanes[0] = indexLane == 0 ? -1 : 0;
    // Coins in lane 1 give items in 0 and -1, coins in -1 give 0 and 1, and coins in 0 give -1 and
    // 1.
    lanes[1] = indexLane == 0 ? 1 : -indexLane;
  } else {
    if (candidates_.empty()) return;
    lanes[0] = indexLane != 0 ? 0 : RandomSideLane();
  }
  for (int i = 0; i < count; ++i) {
    const auto pick = static_cast<std::size_t>(Random::Global().Range(0, static_cast<int>(candidates_.size())));
    SceneObject* o = candidates_[pick];
    // Removing the pick keeps the second draw from choosing the same object.
    candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(pick));
    Place(o, kLaneWidth * static_cast<float>(lanes[i]));
  }
}

namespace {
// PlayParticle decides when present. An effect with neither it nor a particle system never counts
// as busy.
bool EffectBusy(const SceneObject* o) {
  if (const auto* p = o->GetComponent<PlayParticle>()) return p->IsPlay();
  const auto* system = o->GetComponentInChildren<ParticleSystem>(true);
  return system && system->isPlaying();
}

SceneObject* FreeEffect(const std::vector<Ref<SceneObject>>& pool) {
  for (const Ref<SceneObject>& ref : pool)
    if (SceneObject* o = ref.get(); o && !EffectBusy(o)) return o;
  return nullptr;
}

// The sound is started by PlayParticle, so when no effect is free the sound is dropped as well.
void PlayAt(const std::vector<Ref<SceneObject>>& pool, const Vec3& point, bool isCoins, bool playAudio) {
  SceneObject* effect = FreeEffect(pool);
  if (!effect) return;
  effect->transform().SetPosition(point);
  if (auto* p = effect->GetComponent<PlayParticle>()) p->Play(isCoins, playAudio);
  else PlayParticles(effect);
}
}  // namespace

void HighItemsController::PlayEffectCoin(SceneObject* parent) {
  SceneObject* sparkle = FreeEffect(listParCoins);
  if (!sparkle || !parent) return;
  // The sparkle stays a child of the coin and travels with it until it is reused or the pool is
  // reset.
  sparkle->SetParent(parent, false);
  sparkle->transform().SetLocalPosition(Vec3(0));
  PlayParticles(sparkle);
}

void HighItemsController::PlayEffectEatCoins(const Vec3& pointShow) { PlayAt(listParEatCoins, pointShow, true, true); }

void HighItemsController::PlayEffectEatItems(const Vec3& pointShow, bool playAudio) {
  PlayAt(listParEatItems, pointShow, false, playAudio);
}

void HighItemsController::PlayEffectBoom(const Vec3& pointShow) { PlayAt(listParBoom, pointShow, false, true); }

}  // namespace vt
