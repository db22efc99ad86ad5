#pragma once
// On every obstacle: whether it shows when its chunk is reused (or an alternative in its
// place), a rolling train's movement, horn and lights, the task reports of a passed obstacle,
// and its removal once far behind or, after a crash, from the runner's lane behind it.

#include "engine/audio/audio_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "world/chunk_piece.h"

#include <vector>

namespace vt {

class BarrierController : public Component, public ChunkPiece {
  VT_COMPONENT(BarrierController)
 public:
  /// Obstacles this long or shorter (world units) give way to a jetpack, cable or jet-ball ride.
  static constexpr float kShortLength = 3;
  /// The horn sounds only for a runner this close in height and sideways (world units).
  static constexpr float kHornHeight = 7;
  static constexpr float kHornSideways = 5;
  /// After a crash, obstacles behind the runner this close sideways are cleared (world units).
  static constexpr float kClearSideways = 1.5f;

  /// Along z; the obstacle's origin is its centre.
  float lengthBarrier = 0;
  /// Chance in percent that the obstacle is shown on reuse.
  int percentShow = 100;
  /// Own speed along z in units per unit of game speed; negative for a train coming at the runner.
  float speedMove = 0;
  std::vector<Ref<SceneObject>> objectOther;
  std::vector<Ref<SceneObject>> objectMore;
  /// Extra distance behind the runner before the obstacle is removed.
  float farMoreHide = 0;
  Ref<SceneObject> listLights;
  AssetRef<AudioClip> audioHorn;
  /// Chance in percent that the horn sounds.
  int percentPlay = 100;
  /// World units ahead at which the horn is decided.
  float distancePlay = 40;
  /// The horn has been decided for this reuse.
  bool statusPlay = false;
  bool startNow = false;
  /// Carriages whose second material takes the livery drawn from Modules.listMaterTrain.
  std::vector<Ref<SceneObject>> listMaterials;

  void Reflect(FieldVisitor& v) override;

  void CallStart() override;
  /// Starts obstacles, collectibles or the collectible children of each listed object.
  static void CallStartObject(const std::vector<Ref<SceneObject>>& listObject);
  void ResetBarrier() { startNow = false; }
  void Update() override;

 private:
  void SwitchOff();
  void PaintLivery();
  void DecideHorn(const Vec3& position);
  void ReportPassed() const;
  void ClearBehindCrash(const Vec3& position);
};

}  // namespace vt
