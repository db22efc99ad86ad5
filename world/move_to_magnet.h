#pragma once
// On a coin pulled by a magnet: it leaves its chunk, flies to the target and is collected on
// arrival. The component stays on the coin once added and is disabled between pulls, so that
// pulling allocates nothing; IsPulling tells whether a pull is under way.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

/// World units per second of a pulled coin. Faster than the track comes at the runner at the
/// top speed (27 x 1.58, about 43), so that a coin caught at the edge of a magnet's 10 units
/// reaches it in under a quarter second, before the next coins of its row come in reach.
constexpr float kMagnetPullSpeed = 45;

class MoveToMagnet : public Component {
  VT_COMPONENT(MoveToMagnet)
 public:
  /// The target.
  Ref<SceneObject> myMagnet;
  /// World units per second.
  float speedMove = kMagnetPullSpeed;
  /// Collected this close to the target (world units).
  float radiusEnd = 0.1f;
  /// The coin's parent before the pull.
  Ref<SceneObject> oldParent;

  void Reflect(FieldVisitor& v) override;

  /// Starts pulling `coin` to `target`.
  static void Pull(SceneObject* coin, SceneObject* target, float speedMove, float radiusEnd);
  /// A pull of this coin is under way.
  static bool IsPulling(const SceneObject& coin);

  void Update() override;

 private:
  void Collect();
  /// The coin goes back to its chunk, hidden and reset, and the pull ends.
  void Release();
};

}  // namespace vt
