#pragma once
// Music as our sequencer plays it: a loop of bars at a tempo, tracks of note or drum events,
// each track with its instrument. Songs are written in code with SongWriter (song_writer.h)
// and played by SongPlayer, which renders them as they stream.

#include "engine/audio/synth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

/// A pitched voice: one or two oscillators (or a two-operator FM pair), an amplitude
/// envelope and a filter whose cutoff can jump up at each note and fall back.
struct Instrument {
  synth::Wave wave = synth::Wave::kSaw;
  /// A second oscillator of the same wave, detuned by this many cents; 0 for none.
  float detuneCents = 0;
  float pulseWidth = 0.25f;
  /// Frequency modulation: a sine modulator at `fmRatio` times the note, `fmIndex` deep at
  /// the note's start and falling over `fmDecay` seconds. 0 ratio for none (then the carrier
  /// is `wave`; with FM it is a sine).
  float fmRatio = 0;
  float fmIndex = 0;
  float fmDecay = 0.3f;
  synth::Adsr env;
  synth::FilterKind filter = synth::FilterKind::kLowPass;
  float cutoff = 3000;       // Hz
  float filterEnv = 0;       // Hz added at the note's start
  float filterDecay = 0.2f;  // seconds for the added cutoff to fall by 1/e
  float resonance = 0.1f;
  float vibratoRate = 5.5f;   // Hz
  float vibratoDepth = 0;     // semitones
  float gain = 0.2f;
  float pan = 0;              // -1 left .. 1 right
  float delaySend = 0;        // share sent to the echo
  /// A new note releases the track's previous one (bass and lead lines).
  bool mono = false;
};

enum class DrumKind : std::uint8_t { kKick, kSnare, kClap, kClosedHat, kOpenHat, kShaker, kTom, kCrash };

struct SongTrack {
  std::string name;
  bool isDrum = false;
  DrumKind drum = DrumKind::kKick;
  Instrument instrument;
  float drumGain = 0.5f;
  float drumPan = 0;
  /// Semitones added to every drum hit (toms and kicks tuned per song).
  float drumTune = 0;
};

struct SongEvent {
  std::int64_t frame = 0;       // start, from the loop's start
  std::int32_t gateFrames = 0;  // how long the note is held
  std::uint16_t track = 0;
  float frequency = 0;          // Hz (drums: unused)
  float velocity = 1;
};

struct Song {
  std::string name;
  float bpm = 120;
  int sampleRate = synth::kSampleRate;
  int stepsPerBar = 16;
  int bars = 16;
  std::vector<SongTrack> tracks;
  /// Sorted by frame.
  std::vector<SongEvent> events;
  float delaySteps = 3;       // echo time in steps
  float delayFeedback = 0.35f;
  float delayMix = 0.25f;
  float masterGain = 0.8f;

  double StepFrames() const { return sampleRate * 60.0 / bpm / (stepsPerBar / 4.0); }
  std::int64_t StepFrame(double step) const { return static_cast<std::int64_t>(step * StepFrames() + 0.5); }
  std::int64_t LoopFrames() const { return StepFrame(static_cast<double>(bars) * stepsPerBar); }
};

}  // namespace vt
