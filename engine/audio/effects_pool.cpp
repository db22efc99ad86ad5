/*
 * Picks a source from a pool and starts a one-shot clip on it, overwriting the source's clip,
 * pitch and loop flag, which keep those values afterwards.
 */
#include "engine/audio/effects_pool.h"

namespace vt {

AudioSource* PickFreeSource(std::span<const Ref<AudioSource>> pool) {
  AudioSource* first = nullptr;
  for (const Ref<AudioSource>& ref : pool) {
    AudioSource* s = ref.get();
    // Entries without a live source are passed over.
    if (!s) continue;
    if (!first) first = s;
    if (!s->isPlaying()) return s;
  }
  return first;
}

AudioSource* PlayOnFreeSource(std::span<const Ref<AudioSource>> pool, const AudioClipRef& clip, float pitch) {
  if (!clip) return nullptr;
  AudioSource* s = PickFreeSource(pool);
  if (!s) return nullptr;
  s->clip = clip;
  s->pitch = pitch;
  s->loop = false;
  s->Play();
  return s;
}

}  // namespace vt
