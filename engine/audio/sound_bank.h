#pragma once
// The sound bank: clips synthesised from data. The index (assets/sounds/sound_bank.json) names
// the files of shared layers, instruments, effects and songs; effects are rendered into memory
// when the bank is registered, songs are streamed by the sequencer as they play. The formats
// are in docs/audio.md.
//
// Index:      {"layers": "layers.json", "instruments": "instruments.json",
//              "effects": ["effects/runner.json", ...], "songs": ["songs/menu.json", ...]}
// Layers:     {"name": {layer fields}, ...}, the bases that arpeggios repeat
// Effects:    {"effects": [{"name", "peak", "loop", "loopLength", "seed", "layers": [...]}]}
//             a layer is plain ToneLayer fields ("note" in place of "freq" takes a MIDI note),
//             {"shape": "bell", ...} (sound_bank_shapes.h) or
//             {"arpeggio": "<base layer>", "notes": [...], "start", "step", "hold"}
// Instruments: {"name": {Instrument fields}, ...}
// Song:       {"name", "bpm", "bars", "chords", "tracks": [...], "phrases": {...}, "parts": [...],
//              "echo": {"steps", "feedback", "mix"}, "masterGain"}, written through SongWriter
//
// Problems are reported as "file: path: what was expected"; the entry is skipped (or the field
// keeps its default) and reading goes on. Nothing throws.

#include "engine/audio/audio_clip.h"
#include "engine/audio/effect_synth.h"
#include "engine/audio/song.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vt {

/// What the bank's files hold, read but not rendered.
struct SoundBankData {
  std::vector<EffectDef> effects;
  std::vector<std::shared_ptr<const Song>> songs;
};

/// The index the game's bank is read from, relative to assets/.
inline constexpr const char* kSoundBankIndex = "sounds/sound_bank.json";

/// Reads the index (relative to assets/) and every file it names; problems go to `errors`.
SoundBankData ReadSoundBank(const std::string& index, std::vector<std::string>& errors);

/// The readers of one file each, for the index and for tests. `file` names it in messages.
void ReadEffectsFile(const nlohmann::json& json, const std::string& file, const std::map<std::string, ToneLayer>& bases,
                     std::vector<EffectDef>& out, std::vector<std::string>& errors);
void ReadLayersFile(const nlohmann::json& json, const std::string& file, std::map<std::string, ToneLayer>& out,
                    std::vector<std::string>& errors);
void ReadInstrumentsFile(const nlohmann::json& json, const std::string& file, std::map<std::string, Instrument>& out,
                         std::vector<std::string>& errors);
/// Null when the song cannot be made at all (no name, no tracks).
std::shared_ptr<const Song> ReadSongFile(const nlohmann::json& json, const std::string& file,
                                         const std::map<std::string, Instrument>& instruments,
                                         std::vector<std::string>& errors);

/// What the game calls once at start-up: makes AudioSource known to data loading by name and
/// registers the sound bank.
void RegisterAudio();

/// Reads and renders the bank from kSoundBankIndex (each problem logged once) and publishes
/// every clip in Assets<AudioClip> under its name. Calling it again only publishes the clips
/// made the first time.
void RegisterSoundBank();
/// Every clip name of the registered bank, effects first, in the order of the files.
std::vector<std::string> SoundBankNames();
/// The registered bank's definitions (registering it first if needed), for tests and benchmarks.
const std::vector<EffectDef>& SoundBankEffects();
const std::vector<std::shared_ptr<const Song>>& SoundBankSongs();

}  // namespace vt
