#pragma once
// On the magnet model, the power shoes and the hoverboard: pulls the coins around it. The
// magnet pulls every shown coin in its radius to itself; the shoes and the board pull only
// coins in the runner's lane that it has already passed over, to the runner.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "world/move_to_magnet.h"

#include <cstdint>
#include <vector>

namespace vt {

class Collider;

enum class TypeMagnet : std::int32_t { magnet = 0, sneaker = 1, hoverboard = 2 };

class MagnetController : public Component {
  VT_COMPONENT(MagnetController)
 public:
  /// Seconds between two looks around.
  static constexpr float kScanPeriod = 0.1f;
  /// The shoes and the board pull coins this close to the runner's line (world units).
  static constexpr float kLaneTolerance = 0.5f;

  /// World units.
  float radiusMagnet = 10;
  /// Pull speed handed to the coins, world units per second.
  float speedMove = kMagnetPullSpeed;
  /// World units.
  float radiusEnd = 0.1f;
  TypeMagnet typeMagnet = TypeMagnet::magnet;
  /// Engine time of the last look around.
  float oldTime = 0;

  void Reflect(FieldVisitor& v) override;
  void FixedUpdate() override;

  /// Starts pulling the coin coinSet towards objectFollow.
  void SetupCoins(SceneObject* coinSet, SceneObject* objectFollow);

 private:
  // Reused every look so that the magnet allocates nothing.
  std::vector<Collider*> found_;
};

}  // namespace vt
