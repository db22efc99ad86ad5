#pragma once
// Sound effects as layers of synthesised tones and noises, rendered once into a clip. A layer
// is one oscillator (or noise) with a pitch glide, vibrato, tremolo, optional FM, an envelope
// and a filter whose cutoff can sweep. Several layers at different start times make chimes,
// whooshes, fanfares and engine loops.

#include "engine/audio/synth.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt {

struct ToneLayer {
  synth::Wave wave = synth::Wave::kSine;
  float start = 0;     // seconds from the effect's start
  float gate = 0.1f;   // seconds held before the release
  float freq = 440;    // Hz
  float freqEnd = 0;   // Hz at the end of the glide; 0 keeps `freq`
  float glide = 0;     // seconds of the glide; 0 glides over the whole gate
  float vibratoRate = 0;   // Hz
  float vibratoDepth = 0;  // semitones
  float tremoloRate = 0;   // Hz
  float tremoloDepth = 0;  // 0..1
  float fmRatio = 0;   // modulator frequency over `freq`; 0 for none
  float fmIndex = 0;
  float fmDecay = 0.2f;
  float detuneCents = 0;  // a second oscillator, this far off
  float pulseWidth = 0.25f;
  synth::Adsr env{0.002f, 0.08f, 0.5f, 0.08f};
  synth::FilterKind filter = synth::FilterKind::kNone;
  float cutoff = 2000;   // Hz
  float cutoffEnd = 0;   // Hz at the layer's end; 0 keeps `cutoff`
  float resonance = 0.2f;
  float gain = 1;
  float bitCrush = 0;    // 0 off; else quantisation steps per unit, for lo-fi grit
};

struct EffectDef {
  std::string name;
  std::vector<ToneLayer> layers;
  /// The rendered clip is scaled so that its loudest sample is at this level.
  float peak = 0.7f;
  /// A seamless loop of `loopLength` seconds (engines, hums), cross-faded over its seam.
  bool loop = false;
  float loopLength = 1;
  std::uint32_t seed = 1;
};

/// Mono PCM at synth::kSampleRate.
std::vector<std::int16_t> RenderEffect(const EffectDef& def);

/// Layers of `base` started every `step` seconds at each of `notes` (MIDI), each gated for
/// `step` times `hold`.
std::vector<ToneLayer> Arpeggio(const ToneLayer& base, std::span<const float> notes, float start, float step,
                                float hold = 1.0f);

}  // namespace vt
