#pragma once
// On pooled pick-up effects: plays its sound and particles when taken from the pool, and can
// hide a panel while it plays.

#include "engine/audio/audio_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class PlayParticle : public Component {
  VT_COMPONENT(PlayParticle)
 public:
  AssetRef<AudioClip> audioPlay;
  /// Hidden ("TriHide") while the effect plays, shown again ("TriShow") after timeParticle.
  Ref<SceneObject> hideObjects;
  /// Seconds.
  float timeParticle = 3;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<PlayParticle>& m);

  /// isCoins plays the sound with the coin pitch; playAudio false plays no sound.
  void Play(bool isCoins, bool playAudio);
  /// Its particle system (or its first child's) is playing.
  bool IsPlay() const;
  void ShowPanelHide();
};

}  // namespace vt
