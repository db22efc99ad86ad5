#pragma once
// On every obstacle: whether it shows when its chunk is reused (or an alternative in its
// place), a rolling train's movement, horn and lights, the task reports of a passed obstacle,
// and its removal once far behind.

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
  int percentPlay = 100;
  float distancePlay = 40;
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
};

}  // namespace vt
