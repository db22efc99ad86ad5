#pragma once
// The airborne stream: while a jumper, jetpack, cable or jet-ball ride lifts the runner, runs
// of coins (and now and then items beside them) are taken from pools and placed ahead in the
// air, changing lane between runs. Also holds the pooled pick-up effects. One, on the object
// Modules.poolOthers names, kept across scene loads.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace vt {

class HighItemsController : public Component {
  VT_COMPONENT(HighItemsController)
 public:
  /// Lanes are this far apart (world units): lane -1 at x = -5, 0 at 0, 1 at 5.
  static constexpr float kLaneWidth = 5;

  /// Height of the airborne layer.
  float heighItems = 27;
  /// z at which airborne coins and items appear.
  float farMaxItems = 50;
  /// Length range of a coin run, in coins.
  Vec2 rangeChange{15, 30};
  /// Chance in percent of items beside a run (always during a jumper ride).
  int percentItems = 5;
  std::vector<Ref<SceneObject>> listCoins;
  std::vector<Ref<SceneObject>> listItems;
  /// Pooled effects: coin sparkle, coin pick-up, item pick-up, explosion.
  std::vector<Ref<SceneObject>> listParCoins;
  std::vector<Ref<SceneObject>> listParEatCoins;
  std::vector<Ref<SceneObject>> listParEatItems;
  std::vector<Ref<SceneObject>> listParBoom;
  /// The pool is cleared and idle.
  bool lockAllItem = true;
  /// Pool index of the last coin placed.
  int oldIndexCoins = 0;
  /// Coins placed in the current run, and its length.
  int runCoinLane = 0;
  int totalCoinLane = 15;
  /// Current lane (-1, 0 or 1) and the one before it.
  int indexLane = 0;
  int oldLane = 0;
  /// Spacing between airborne coins (world units).
  float distance = 5;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;

  /// The controller on Modules.poolOthers, or null.
  static HighItemsController* Find();

  /// Hides every airborne coin and item and brings them (and the sparkles) back into the pool.
  void ResetAllItems();
  /// The coin sparkle on `parent`, at its origin.
  void PlayEffectCoin(SceneObject* parent);
  void PlayEffectEatCoins(const Vec3& pointShow);
  void PlayEffectEatItems(const Vec3& pointShow, bool playAudio);
  void PlayEffectBoom(const Vec3& pointShow);

 private:
  SceneObject* Coin(int index) const;
  /// Switches the pooled object on at (x, heighItems, farMaxItems), starts it and hands it to
  /// the farthest chunk so that it travels with the track.
  void Place(SceneObject* o, float x);
  void NewRun();
  void PlaceItemsBeside();

  // Reused every spawn so that the stream allocates nothing.
  std::vector<SceneObject*> candidates_;
};

}  // namespace vt
