// Sound helpers of Modules: one-shot effects from the shared pool with the rising coin pitch,
// and looping sounds on an object.

#include "core/modules.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/effects_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace vt {

void ModulesClass::PlayAudioClipFree(const AssetRef<AudioClip>& audio, bool typeCoin) {
  if (!audio || volumeAction < 1) return;
  const float now = static_cast<float>(Time::time);
  if (typeCoin) {
    if (now - oldTimePlayCoin < 0.1f) return;
    // Quick successions climb in pitch; a pause of half a second starts again from the bottom.
    if (oldTime == 0 || now - oldTime >= 0.5f) pitchCoin = minPitchCoin;
    else pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
    oldTime = now;
  }
  AudioSource* source = PickFreeSource(audioSource);
  if (!source) return;
  source->clip = audio;
  source->pitch = typeCoin ? pitchCoin : 1.0f;
  source->loop = false;
  if (typeCoin) oldTimePlayCoin = now;
  source->Play();
}

void ModulesClass::PlayAudioClipLoop(const AssetRef<AudioClip>& audio, SceneObject* tran, bool typeBackground,
                                     bool playAwake) {
  if (!tran) return;
  auto* source = tran->GetComponent<AudioSource>();
  if (!source) source = tran->AddComponent<AudioSource>();
  source->clip = audio;
  source->volume = (typeBackground ? volumeBackground : volumeAction) >= 1 ? 1.0f : 0.0f;
  source->loop = true;
  source->playOnEnable = playAwake;
  source->Play();
}

void ModulesClass::StopAudioClipLoop(SceneObject* tran) {
  if (!tran) return;
  if (auto* source = tran->GetComponent<AudioSource>()) source->Stop();
}

}  // namespace vt
