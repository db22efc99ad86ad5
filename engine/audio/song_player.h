#pragma once
// Plays a Song into 16-bit stereo as it is asked for, block by block. The loop wraps
// seamlessly: notes still ringing at the end of the loop carry on over its start. A player
// allocates only when made, so a stream can restart songs in the frame loop.

#include "engine/audio/song.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vt {

class SongPlayer {
 public:
  static constexpr int kMaxVoices = 40;

  SongPlayer();
  /// Starts `song` from its beginning; the song must outlive the playing.
  void Start(const Song* song);
  void Stop() { song_ = nullptr; }
  /// Writes up to `frames` interleaved stereo frames. With `loop` the song starts again at
  /// its end; without, it ends there. Returns the frames written (0 once ended).
  int Render(std::int16_t* out, int frames, bool loop);
  bool playing() const { return song_ != nullptr; }
  /// Frames from the loop's start.
  std::int64_t position() const { return position_; }
  /// Voices sounding now (for benchmarks).
  int activeVoices() const;

 private:
  struct Voice {
    bool active = false;
    std::uint16_t track = 0;
    std::int64_t age = 0;
    std::int32_t gate = 0;
    std::int32_t end = 0;
    float frequency = 0;
    float velocity = 1;
    float panLeft = 0.7f, panRight = 0.7f;
    synth::Oscillator osc1, osc2;
    float modPhase = 0;
    float vibratoPhase = 0;
    float fmLevel = 0, fmDecay = 1;
    float boost = 0, boostDecay = 1, cutoff = 0;
    synth::Svf filter, filter2;
    synth::Noise noise;
    float env1 = 0, env1Decay = 1, env2 = 0, env2Decay = 1;
  };
  static constexpr int kBlock = 128;

  void StartVoice(const SongEvent& e);
  void RenderVoice(Voice& v, int frames);
  void RenderNote(Voice& v, const SongTrack& t, int frames);
  void RenderDrum(Voice& v, const SongTrack& t, int frames);
  void MixBlock(std::int16_t* out, int frames);

  const Song* song_ = nullptr;
  std::int64_t position_ = 0;
  std::size_t nextEvent_ = 0;
  std::array<Voice, kMaxVoices> voices_{};
  std::array<float, kBlock> mixLeft_{}, mixRight_{}, sendLeft_{}, sendRight_{};
  std::vector<float> delayLeft_, delayRight_;
  std::size_t delayPos_ = 0;
  std::uint32_t seed_ = 1;
};

/// The first `seconds` of a song as interleaved stereo PCM (tests, tools, caches).
std::vector<std::int16_t> RenderSongPcm(const Song& song, double seconds);

}  // namespace vt
