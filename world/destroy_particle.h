#pragma once
// On praise banners and one-shot effects: plays its sound when it starts and removes itself
// once its particles are done, hiding a panel meanwhile.

#include "engine/audio/audio_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace vt {

class DestroyParticle : public Component {
  VT_COMPONENT(DestroyParticle)
 public:
  AssetRef<AudioClip> sound;
  /// When not empty, the sound is drawn from it.
  std::vector<AssetRef<AudioClip>> listSound;
  /// Seconds the object lives past its particles' duration; negative keeps it.
  float timeMore = 0;
  /// Hidden ("TriHide") while this lives, shown ("TriShow") when it goes.
  Ref<SceneObject> hideObjects;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<DestroyParticle>& m);
  void Start() override;
  void OnDestroy() override;
  void ShowPanelHide();
};

}  // namespace vt
