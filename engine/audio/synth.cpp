/*
 * Produces and shapes sound one sample at a time. The oscillator's phase and noise and the
 * filter's two integrators carry over from call to call, so each voice needs its own objects and
 * must call them in sample order. Envelope level, note frequency and soft clipping change no state
 * and can be asked for in any order.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace vt::synth {

float NoteFrequency(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

namespace {
// Smooths the jump of a discontinuous wave over the sample around it.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    // At t = 0 this gives -1, which lifts the saw's -1 to 0, the middle of its jump.
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
}  // namespace

float Oscillator::Next(Wave wave, float frequency, float pulseWidth) {
  const float dt = std::clamp(frequency / kSampleRate, 0.0f, 0.49f);
  const float t = phase;
  float out = 0;
  switch (wave) {
    case Wave::kSine:
      out = std::sin(2.0f * kPi * t);
      break;
    case Wave::kTriangle:
      out = 1.0f - 4.0f * std::fabs(t - 0.5f);
      break;
    case Wave::kSaw:
      out = 2.0f * t - 1.0f - PolyBlep(t, dt);
      break;
    case Wave::kSquare:
    case Wave::kPulse: {
      const float width = wave == Wave::kSquare ? 0.5f : std::clamp(pulseWidth, 0.05f, 0.95f);
      out = t < width ? 1.0f : -1.0f;
      out += PolyBlep(t, dt);
      // The phase measured from the falling edge: with width 0.25, t = 0.25 becomes 0.
      float t2 = t + 1.0f - width;
      if (t2 >= 1.0f) t2 -= 1.0f;
      out -= PolyBlep(t2, dt);
      break;
    }
    case Wave::kNoise:
      out = noise.Next();
      break;
  }
  phase += dt;
  // dt is at most 0.49, so one subtraction is enough to bring the phase back below 1.
  if (phase >= 1.0f) phase -= 1.0f;
  return out;
}

float Adsr::Level(float t, float gate) const {
  if (t < 0) return 0;
  auto held = [this](float u) {
    if (u < attack) return attack > 0 ? u / attack : 1.0f;
    u -= attack;
    if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
    return sustain;
  };
  if (t < gate) return held(t);
  if (release <= 0) return 0;
  const float r = (t - gate) / release;
  if (r >= 1.0f) return 0;
  // Released from wherever the gate left it, falling on a curve that ends at silence.
  const float k = 1.0f - r;
  // A gate that closes during the attack releases from that partial level, so the level does not
  // jump. Halfway through the release a quarter of it is left.
  return held(gate) * k * k;
}

float Svf::Process(float x, FilterKind kind, float cutoff, float resonance) {
  if (kind == FilterKind::kNone) return x;
  if (cutoff != cutoff_ || resonance != resonance_) {
    cutoff_ = cutoff;
    resonance_ = resonance;
    const float fc = std::clamp(cutoff, 20.0f, kSampleRate * 0.45f);
    const float g = std::tan(kPi * fc / kSampleRate);
    // Damping runs from 2 at resonance 0 down to 0.05 at 1. It stays above zero, so the filter
    // does not ring forever.
    k_ = 2.0f - 1.95f * std::clamp(resonance, 0.0f, 1.0f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  const float k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
  const float v3 = x - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  switch (kind) {
    case FilterKind::kLowPass: return v2;
    case FilterKind::kBandPass: return v1;
    case FilterKind::kHighPass: return x - k * v1 - v2;
    case FilterKind::kNone: break;
  }
  return x;
}

float SoftClip(float x) {
  // Linear up to 0.6, then bends smoothly toward 0.98.
  const float a = std::fabs(x);
  if (a <= 0.6f) return x;
  const float over = (a - 0.6f) / 0.38f;
  // The slope at 0.6 is 1 on both sides, so the bend has no corner; an input of 0.98 gives about
  // 0.89.
  const float y = 0.6f + 0.38f * std::tanh(over);
  return x < 0 ? -y : y;
}

}  // namespace vt::synth
