/*
 * Expands a few named numbers into synth layers for sound effects. FindLayerShape looks a name up
 * in one table, whose row gives the parameters, their fallbacks and the function to run. That
 * function takes one value per parameter and appends layers to the caller's vector. It reads its
 * values by position, so the order of a row's parameters and the indices in its function must
 * change together.
 */
#include "engine/audio/sound_bank_shapes.h"

#include <cmath>

namespace vt {

using synth::FilterKind;
using synth::NoteFrequency;
using synth::Wave;

namespace {

// NaN compares unequal to everything, itself included, so a required parameter has to be detected
// with std::isnan and not with ==.
constexpr float kRequired = NAN;
constexpr FilterKind kLow = FilterKind::kLowPass;
constexpr FilterKind kBand = FilterKind::kBandPass;

void Whoosh(std::span<const float> p, std::vector<ToneLayer>& out) {
  const float from = p[0], to = p[1], length = p[2], gain = p[3], start = p[4];
  // Gate and release are shares of length that add up to it: with length 0.5 the gate is 0.3 s and
  // the release 0.2 s. The attack takes 0.175 s, so the noise swells in. Designated initializers
  // must follow the order in which ToneLayer declares its fields.
  out.push_back({.wave = Wave::kNoise, .start = start, .gate = length * 0.6f, .env = {length * 0.35f, 0.05f, 0.8f, length * 0.4f},
                 .filter = kBand, .cutoff = from, .cutoffEnd = to, .resonance = 0.45f, .gain = gain});
}

void Thud(std::span<const float> p, std::vector<ToneLayer>& out) {
  const float from = p[0], to = p[1], length = p[2], gain = p[3], start = p[4];
  out.push_back({.wave = Wave::kSine, .start = start, .gate = length * 0.3f, .freq = from, .freqEnd = to, .glide = length * 0.5f,
                 .env = {0.001f, length * 0.5f, 0.2f, length * 0.6f}, .gain = gain});
}

void Burst(std::span<const float> p, std::vector<ToneLayer>& out) {
  const float from = p[0], to = p[1], length = p[2], gain = p[3], start = p[4];
  out.push_back({.wave = Wave::kNoise, .start = start, .gate = length * 0.2f, .env = {0.001f, length * 0.4f, 0.3f, length * 0.7f},
                 .filter = kLow, .cutoff = from, .cutoffEnd = to, .resonance = 0.1f, .gain = gain});
}

void Bell(std::span<const float> p, std::vector<ToneLayer>& out) {
  const float note = p[0], start = p[1], ring = p[2], gain = p[3], ratio = p[4];
  // The gate is just a strike; the release of `ring` seconds carries the sound. With ring 0.35 the
  // envelope is still at about 0.92 when the gate closes at 0.02 s, and it reaches zero at 0.37 s.
  out.push_back({.wave = Wave::kSine, .start = start, .gate = 0.02f, .freq = NoteFrequency(note), .fmRatio = ratio, .fmIndex = 1.6f,
                 .fmDecay = ring * 0.3f, .env = {0.001f, ring * 0.5f, 0.3f, ring}, .gain = gain});
}

void Brass(std::span<const float> p, std::vector<ToneLayer>& out) {
  const float note = p[0], start = p[1], gate = p[2], gain = p[3];
  out.push_back({.wave = Wave::kSaw, .start = start, .gate = gate, .freq = NoteFrequency(note), .vibratoRate = 5.5f,
                 .vibratoDepth = 0.08f, .detuneCents = 9, .env = {0.02f, 0.1f, 0.75f, 0.12f}, .filter = kLow, .cutoff = 3200,
                 .cutoffEnd = 1400, .resonance = 0.15f, .gain = gain});
}

void Blip(std::span<const float> p, std::vector<ToneLayer>& out) {
  const float note = p[0], start = p[1], gate = p[2], gain = p[3];
  out.push_back({.wave = Wave::kPulse, .start = start, .gate = gate, .freq = NoteFrequency(note), .pulseWidth = 0.3f,
                 .env = {0.002f, 0.05f, 0.5f, 0.06f}, .filter = kLow, .cutoff = 4200, .resonance = 0.1f, .gain = gain});
}

void Clang(std::span<const float> p, std::vector<ToneLayer>& out) {
  const float freq = p[0], start = p[1], ring = p[2], gain = p[3], ratio = p[4];
  // Unlike in Bell, the pitch comes in Hz and not as a note. The FM index of 4.5 against Bell's
  // 1.6 gives more sidebands.
  out.push_back({.wave = Wave::kSine, .start = start, .gate = 0.01f, .freq = freq, .fmRatio = ratio, .fmIndex = 4.5f,
                 .fmDecay = ring * 0.25f, .env = {0.001f, ring * 0.4f, 0.25f, ring}, .gain = gain});
}

void Voice(std::span<const float> p, std::vector<ToneLayer>& out) {
  // Unlike in the shapes above, start and gain sit at the end, after the pitch and formant values,
  // to match the row in Table.
  const float pitch = p[0], pitchEnd = p[1], length = p[2], formantEnd = p[6], start = p[7], gain = p[8];
  const float formants[3] = {p[3], p[4], p[5]};
  const float gains[3] = {1.0f, 0.6f, 0.3f};
  // One saw per formant, all at the same pitch, each through its own band-pass, with gains falling
  // from f1 to f3. formantEnd scales all three cutoffs: with 0.5, a 700 Hz formant ends at 350 Hz,
  // and the fallback of 1 holds them still.
  for (int i = 0; i < 3; ++i)
    out.push_back({.wave = Wave::kSaw, .start = start, .gate = length * 0.75f, .freq = pitch, .freqEnd = pitchEnd,
                   .vibratoRate = 6, .vibratoDepth = 0.15f, .env = {0.03f, 0.1f, 0.8f, length * 0.25f}, .filter = kBand,
                   .cutoff = formants[i], .cutoffEnd = formants[i] * formantEnd, .resonance = 0.8f, .gain = gains[i] * gain});
  // The breath before the voice.
  out.push_back({.wave = Wave::kNoise, .start = start, .gate = 0.04f, .env = {0.01f, 0.03f, 0.4f, 0.06f}, .filter = kBand,
                 .cutoff = formants[1], .resonance = 0.3f, .gain = 0.25f * gain});
}

void Whistle(std::span<const float> p, std::vector<ToneLayer>& out) {
  const float start = p[0], gate = p[1], gain = p[2], cutoff = p[3];
  // The pitch is fixed and no parameter changes it. Vibrato and tremolo share one rate, so pitch
  // and loudness waver equally fast.
  out.push_back({.wave = Wave::kSine, .start = start, .gate = gate, .freq = 2750, .vibratoRate = 27, .vibratoDepth = 0.35f,
                 .tremoloRate = 27, .tremoloDepth = 0.7f, .env = {0.01f, 0.05f, 0.9f, 0.04f}, .filter = kLow,
                 .cutoff = cutoff, .gain = gain});
}

const std::vector<LayerShape>& Table() {
  // Built on the first call and kept for the rest of the program, so the pointers and spans handed
  // out below stay valid and callers do not own them.
  static const std::vector<LayerShape> shapes = {
      {"whoosh", {{"from", kRequired}, {"to", kRequired}, {"length", kRequired}, {"gain", 1}, {"start", 0}}, Whoosh},
      {"thud", {{"from", kRequired}, {"to", kRequired}, {"length", kRequired}, {"gain", 1}, {"start", 0}}, Thud},
      {"burst", {{"from", kRequired}, {"to", kRequired}, {"length", kRequired}, {"gain", 1}, {"start", 0}}, Burst},
      {"bell", {{"note", kRequired}, {"start", 0}, {"ring", 0.35f}, {"gain", 1}, {"ratio", 3.5f}}, Bell},
      {"brass", {{"note", kRequired}, {"start", 0}, {"gate", kRequired}, {"gain", 1}}, Brass},
      {"blip", {{"note", kRequired}, {"start", 0}, {"gate", kRequired}, {"gain", 1}}, Blip},
      {"clang", {{"freq", kRequired}, {"start", 0}, {"ring", kRequired}, {"gain", 1}, {"ratio", 1.41f}}, Clang},
      {"voice",
       {{"pitch", kRequired}, {"pitchEnd", kRequired}, {"length", kRequired}, {"f1", kRequired}, {"f2", kRequired},
        {"f3", kRequired}, {"formantEnd", 1}, {"start", 0}, {"gain", 1}},
       Voice},
      {"whistle", {{"start", 0}, {"gate", kRequired}, {"gain", 1}, {"cutoff", 9000}}, Whistle},
  };
  return shapes;
}

}  // namespace

const LayerShape* FindLayerShape(std::string_view name) {
  for (const LayerShape& s : Table())
    if (name == s.name) return &s;
  return nullptr;
}

std::span<const LayerShape> LayerShapes() { return Table(); }

}  // namespace vt
