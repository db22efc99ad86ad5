#pragma once
// Named layer shapes that the sound bank's effect files build on: each turns a few numbers
// (pitches, times, gains) into one or more ToneLayers, so that a file says "a bell at note 83
// ringing 0.18 s" instead of spelling out the FM pair and its envelope.
//
//   whoosh  filtered noise sweeping from `from` to `to` Hz over `length` seconds
//   thud    a low sine dropping from `from` to `to` Hz: the body of a landing or a bump
//   burst   a short burst of noise through a low-pass that closes from `from` to `to` Hz
//   bell    a bright FM bell at MIDI `note`, ringing `ring` seconds, modulator at `ratio`
//   brass   detuned saws at MIDI `note` through a low-pass that opens with the attack
//   blip    a soft pulse blip at MIDI `note`
//   clang   inharmonic FM at `freq` Hz with a fast index decay: metal
//   voice   a vowel: formant band-passes `f1` `f2` `f3` (Hz, moving by `formantEnd` times) over
//           a buzz gliding from `pitch` to `pitchEnd` Hz, with a breath before it
//   whistle a warbling high tone held `gate` seconds, through a low-pass at `cutoff` Hz
// Every shape also takes `start` (seconds from the effect's start) and `gain`.

#include "engine/audio/effect_synth.h"

#include <span>
#include <string_view>
#include <vector>

namespace vt {

struct LayerShape {
  struct Param {
    const char* name;
    /// NaN when the parameter must be given.
    float fallback;
  };
  const char* name;
  std::vector<Param> params;
  /// Appends the shape's layers for `values` (one per parameter, in order).
  void (*make)(std::span<const float> values, std::vector<ToneLayer>& out);
};

/// The shape of that name, or null.
const LayerShape* FindLayerShape(std::string_view name);
/// Every shape, for listings and docs.
std::span<const LayerShape> LayerShapes();

}  // namespace vt
