#pragma once
// The building blocks of our sound bank and music: band-limited oscillators, a seeded noise
// source, envelopes and a state-variable filter. Everything is deterministic: the same
// parameters render the same samples on every run.

#include <cstdint>

namespace vt::synth {

/// Every clip of the bank is rendered at this rate.
inline constexpr int kSampleRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

enum class Wave : std::uint8_t { kSine, kTriangle, kSaw, kSquare, kPulse, kNoise };

/// Frequency in Hz of a MIDI note number (69 is A4 at 440 Hz).
float NoteFrequency(float midiNote);

/// White noise in [-1, 1] from a small xorshift generator.
class Noise {
 public:
  Noise() = default;
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.0f / 2147483648.0f);
  }

 private:
  std::uint32_t state_ = 0x9E3779B9u;
};

/// One oscillator. Saw, square and pulse are band-limited (PolyBLEP) so high notes do not alias.
class Oscillator {
 public:
  /// One sample at `frequency` Hz; `pulseWidth` (0..1) shapes kPulse.
  float Next(Wave wave, float frequency, float pulseWidth = 0.25f);
  /// Phase in [0, 1); set it to start voices in a known state.
  float phase = 0;
  Noise noise;
};

/// Attack, decay, sustain, release. Times in seconds; sustain is a level in 0..1.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;
  /// Level `t` seconds after the gate opened, for a gate held `gate` seconds.
  float Level(float t, float gate) const;
  /// Seconds from the gate's opening until the level reaches zero.
  float Length(float gate) const { return gate + release; }
};

enum class FilterKind : std::uint8_t { kNone, kLowPass, kHighPass, kBandPass };

/// A state-variable filter (trapezoidal integration): stable under fast cutoff changes.
class Svf {
 public:
  /// `cutoff` in Hz, `resonance` 0 (gentle) .. 1 (near self-oscillation).
  float Process(float x, FilterKind kind, float cutoff, float resonance);
  void Reset() { ic1_ = ic2_ = 0; }

 private:
  float ic1_ = 0;
  float ic2_ = 0;
  // Coefficients of the last cutoff and resonance, kept while they do not change.
  float cutoff_ = -1, resonance_ = -1;
  float k_ = 2, a1_ = 1, a2_ = 0, a3_ = 0;
};

/// A gentle saturation that keeps peaks under full scale.
float SoftClip(float x);

}  // namespace vt::synth
