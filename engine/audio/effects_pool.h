#pragma once
// A pool of sources for one-shot effects: a sound goes to the first source that is not
// playing, or to the pool's first source when all are busy (cutting that one short).

#include "engine/audio/audio_source.h"

#include <span>

namespace vt {

/// The source a new one-shot sound should use; null when the pool holds no live source.
AudioSource* PickFreeSource(std::span<const Ref<AudioSource>> pool);

/// Plays `clip` once at `pitch` on the source PickFreeSource chooses; returns that source,
/// or null (no clip, or no live source).
AudioSource* PlayOnFreeSource(std::span<const Ref<AudioSource>> pool, const AudioClipRef& clip, float pitch = 1);

}  // namespace vt
