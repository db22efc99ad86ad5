#pragma once
// Our sound bank: every clip the game names, synthesised by code. Effects are rendered into
// memory when the bank is registered; songs are streamed by the sequencer as they play, so
// they cost nothing at start-up. Names are listed in docs/audio.md.

#include "engine/audio/audio_clip.h"
#include "engine/audio/effect_synth.h"
#include "engine/audio/song.h"

#include <memory>
#include <string>
#include <vector>

namespace vt {

/// The effect definitions (sound_bank_effects.cpp).
std::vector<EffectDef> SoundBankEffects();
/// The songs (sound_bank_music.cpp).
std::vector<std::shared_ptr<const Song>> SoundBankSongs();

/// What the game calls once at start-up: makes AudioSource known to data loading by name and
/// registers the sound bank.
void RegisterAudio();

/// Renders the bank and publishes every clip in Assets<AudioClip> under its name. Calling it
/// again only publishes the clips made the first time.
void RegisterSoundBank();
/// Every clip name of the bank, effects first, in definition order.
std::vector<std::string> SoundBankNames();

/// Named lists of the bank, for the game's per-language and random picks: "audioPoStart",
/// "audioPoNear" and "audioPoFar" (the same clip for every language), "audioMissCatchMale",
/// "audioMissCatchFemale" and "audioDeliveryBag". Empty for an unknown name.
std::vector<AudioClipRef> SoundBankList(const std::string& name, int size = 1);

}  // namespace vt
