#pragma once
// On every collectible and track marker: what it is, whether it shows on reuse, its spin and
// pop-in, and its sound when it comes near.

#include "core/type_items.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "world/chunk_piece.h"

#include <string>
#include <vector>

namespace vt {

class ItemInformation : public Component, public ChunkPiece {
  VT_COMPONENT(ItemInformation)
 public:
  TypeItems typeItem = TypeItems::coin;
  /// Chance in percent that the item is shown on reuse.
  int percentShow = 100;
  /// Own speed along z, in units per unit of game speed.
  float speedMove = 0;
  std::vector<Ref<SceneObject>> objectOther;
  std::vector<Ref<SceneObject>> objectMore;
  Ref<SceneObject> pointFllow;
  /// The visible model that spins; replaced at every reuse for mission and challenge items.
  Ref<SceneObject> meshShow;
  /// Degrees per second.
  float speedRotate = 50;
  /// Belongs to the airborne layer, visible only during high rides.
  bool heightItem = false;
  AssetRef<AudioClip> audioPlay;
  bool playedAudio = false;
  /// For challenge letters: the letter shown and its position in the word.
  std::string valueText;
  int indexText = -1;
  /// The item's children are hidden until it comes near (pop-in).
  bool checkShowItems = false;
  bool startNow = false;

  void Reflect(FieldVisitor& v) override;
  /// A coin gets its (idle) magnet pull when the chunk is built, so that no pull allocates in a run.
  void Awake() override;

  void CallStart() override;
  static void CallStartObject(const std::vector<Ref<SceneObject>>& listObject);
  /// After a pick-up or a continue: not live, sound unplayed, rotation zero.
  void ResetItem();
  void Update() override;
  /// A delivery point left in a chunk that goes away is not kept for a later run.
  void OnDisable() override;

 private:
  void SwitchOff();
  bool PopsIn() const { return typeItem == TypeItems::coin || heightItem; }
  /// The model shown for this reuse of a mission or challenge item; false when there is none.
  bool ChooseModel();
  void ReplaceMesh(const SceneObject& model);
  void PopIn(const Vec3& position);
};

}  // namespace vt
