/*
 * Renders an EffectDef in one go into mono 16-bit samples. The layers are added into one float mix
 * sized for the one that ends last. For a loop, a stretch is then cut from that mix and its seam
 * cross-faded. Scaling to the wanted peak comes last, so layer gains matter only relative to one
 * another.
 */
#include "engine/audio/effect_synth.h"

#include <algorithm>
#include <cmath>

namespace vt {

using namespace synth;

namespace {

constexpr float kTwoPi = 2.0f * kPi;
// Engine loops start this far into their sound so that attacks stay out of the loop.
constexpr float kLoopLeadIn = 0.3f;
constexpr float kLoopCrossfade = 0.12f;

float LayerEnd(const ToneLayer& l) { return l.start + l.gate + l.env.release; }

void RenderLayer(const ToneLayer& l, std::uint32_t seed, std::vector<float>& out) {
  const int first = static_cast<int>(l.start * kSampleRate);
  const int count = static_cast<int>((l.gate + l.env.release) * kSampleRate);
  Oscillator a, b;
  // Layers get consecutive seeds; the multiplier spreads them far apart so that their noises
  // differ.
  a.noise = Noise(seed * 2654435761u + 17u);
  b.phase = 0.31f;
  Svf filter;
  const float freqEnd = l.freqEnd > 0 ? l.freqEnd : l.freq;
  const float glide = l.glide > 0 ? l.glide : std::max(l.gate, 1e-3f);
  const float cutoffEnd = l.cutoffEnd > 0 ? l.cutoffEnd : l.cutoff;
  const float sweep = std::max(l.gate + l.env.release, 1e-3f);
  // 0 here means no second oscillator. exp2 is positive for negative cents too: -1200 gives 0.5,
  // an octave down.
  const float detune = l.detuneCents != 0 ? std::exp2(l.detuneCents / 1200.0f) : 0.0f;
  // Pitch and cutoff glide exponentially, as the ear hears them evenly: one factor per sample.
  const auto glideFrames = static_cast<int>(glide * kSampleRate);
  // The n-th root of the whole ratio, so n multiplications end on freqEnd: 440 to 880 Hz over 100
  // frames takes 2^(1/100) per frame. freq is a divisor and must be above 0.
  const float glideStep = std::pow(freqEnd / l.freq, 1.0f / std::max(1, glideFrames));
  const float cutoffStep = std::pow(cutoffEnd / l.cutoff, 1.0f / (sweep * kSampleRate));
  const float fmStep = std::exp(-1.0f / (std::max(l.fmDecay, 1e-3f) * kSampleRate));
  float pitch = l.freq;
  float cutoff = l.cutoff;
  float heldCutoff = l.cutoff;
  float index = l.fmIndex;
  float modPhase = 0;
  for (int i = 0; i < count; ++i) {
    const int at = first + i;
    if (i < glideFrames) pitch *= glideStep;
    cutoff *= cutoffStep;
    index *= fmStep;
    // Skipped only after the glides have moved on, so a layer with a negative start enters the mix
    // with its pitch and cutoff already under way.
    if (at < 0 || at >= static_cast<int>(out.size())) continue;
    const float t = static_cast<float>(i) / kSampleRate;
    float f = pitch;
    // 0.0578 is about ln 2 / 12, one semitone as a linear factor: depth 1 swings 440 Hz by some 25
    // Hz.
    if (l.vibratoDepth > 0) f *= 1.0f + 0.0578f * l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t);
    float s;
    if (l.fmRatio > 0) {
      const float mod = std::sin(kTwoPi * modPhase) * index;
      modPhase += f * l.fmRatio / kSampleRate;
      modPhase -= std::floor(modPhase);
      s = std::sin(kTwoPi * a.phase + mod);
      // Called only to advance the phase; the modulated sine above is the output.
      a.Next(Wave::kSine, f);
    } else {
      s = a.Next(l.wave, f, l.pulseWidth);
      if (detune > 0) s = 0.5f * (s + b.Next(l.wave, f * detune, l.pulseWidth));
    }
    if (l.filter != FilterKind::kNone) {
      // Swept in steps of 16 samples, which the ear cannot tell from a smooth sweep.
      if ((i & 15) == 0) heldCutoff = cutoff;
      s = filter.Process(s, l.filter, heldCutoff, l.resonance);
    }
    // With 4 steps, 0.3 becomes round(1.2) / 4 = 0.25. Done before the envelope, so the steps
    // shrink as the sound fades.
    if (l.bitCrush > 0) s = std::round(s * l.bitCrush) / l.bitCrush;
    float amp = l.env.Level(t, l.gate) * l.gain;
    if (l.tremoloDepth > 0) amp *= 1.0f - l.tremoloDepth * 0.5f * (1.0f + std::sin(kTwoPi * l.tremoloRate * t));
    out[static_cast<std::size_t>(at)] += s * amp;
  }
}

}  // namespace

std::vector<std::int16_t> RenderEffect(const EffectDef& def) {
  float length = 0;
  for (const ToneLayer& l : def.layers) length = std::max(length, LayerEnd(l));
  // The minimum keeps the loop longer than its cross-fade, which is written inside it.
  const float loopLength = std::max(def.loopLength, 0.2f);
  // Short layers leave silence here, but the copy and the fade below need this many samples.
  if (def.loop) length = std::max(length, kLoopLeadIn + loopLength + kLoopCrossfade);
  std::vector<float> mix(static_cast<std::size_t>(std::ceil(length * kSampleRate)) + 1, 0.0f);
  std::uint32_t seed = def.seed;
  for (const ToneLayer& l : def.layers) RenderLayer(l, seed++, mix);

  if (def.loop) {
    const auto lead = static_cast<std::size_t>(kLoopLeadIn * kSampleRate);
    const auto frames = static_cast<std::size_t>(loopLength * kSampleRate);
    const auto fade = static_cast<std::size_t>(kLoopCrossfade * kSampleRate);
    std::vector<float> loop(mix.begin() + lead, mix.begin() + lead + frames);
    // The sound just past the loop's end fades into its start, so the seam is the same sound.
    for (std::size_t i = 0; i < fade; ++i) {
      const float a = static_cast<float>(i) / fade;
      // At i = 0 the sample is wholly mix[lead + frames], the one that follows the loop's last.
      // The squared weights add up to 1, which holds the loudness steady through the fade.
      loop[i] = loop[i] * std::sqrt(a) + mix[lead + frames + i] * std::sqrt(1.0f - a);
    }
    mix = std::move(loop);
  }

  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  // A silent mix, such as one without layers, stays at zero instead of dividing by zero.
  const float scale = peak > 0 ? def.peak / peak : 0.0f;
  std::vector<std::int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

std::vector<ToneLayer> Arpeggio(const ToneLayer& base, std::span<const float> notes, float start, float step,
                                float hold) {
  std::vector<ToneLayer> out;
  float t = start;
  for (float n : notes) {
    ToneLayer l = base;
    l.start = t;
    l.gate = step * hold;
    // Taken before freq is replaced, so each note keeps the base's glide interval: a base of 440
    // to 880 Hz glides every note up an octave.
    const float ratio = l.freqEnd > 0 ? l.freqEnd / l.freq : 1.0f;
    l.freq = NoteFrequency(n);
    l.freqEnd = l.freqEnd > 0 ? l.freq * ratio : 0;
    out.push_back(l);
    t += step;
  }
  return out;
}

}  // namespace vt
