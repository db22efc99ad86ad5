#pragma once
// An engine with an audio system whose mix tests can pull into memory (the loopback device)
// or none at all (headless), ticked one 60 Hz frame at a time.

#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/scene/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace vt::test {

inline constexpr int kRate = 44100;
inline constexpr int kFrameSamples = kRate / 60;

/// A mono sine clip.
inline std::shared_ptr<AudioClip> SineClip(const char* name, float hz, float seconds) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(12000 * std::sin(2 * synth::kPi * hz * static_cast<float>(i) / kRate));
  return AudioClip::FromPcm(name, kRate, 1, std::move(pcm));
}

/// Left channel of interleaved stereo.
inline std::vector<float> Left(const std::vector<std::int16_t>& stereo) {
  std::vector<float> out(stereo.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i] / 32768.0f;
  return out;
}

inline float Rms(const float* x, std::size_t n) {
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += static_cast<double>(x[i]) * x[i];
  return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

class AudioTest : public ::testing::Test {
 protected:
  void Open(AudioSystemDef def) {
    audio = std::make_unique<AudioSystem>(def);
    engine.AddSystem(audio.get());
    loopback = def.output == AudioOutput::kLoopback;
    if (loopback) {
      ASSERT_FALSE(audio->silent()) << "the loopback device did not open";
    }
  }
  void TearDown() override {
    if (audio) engine.RemoveSystem(audio.get());
    audio.reset();
  }
  AudioSource* MakeSource(const std::shared_ptr<AudioClip>& clip, bool loop = false) {
    auto* s = engine.CreateObject("source")->AddComponent<AudioSource>();
    s->clip = AudioClipRef(clip, clip ? clip->name() : "");
    s->loop = loop;
    return s;
  }
  /// One frame: the engine's tick, then the device mixes a frame's worth of sound.
  void Frame() {
    engine.Tick(1.0 / 60.0);
    if (!loopback) return;
    const std::size_t at = mixed.size();
    mixed.resize(at + 2 * kFrameSamples);
    audio->RenderLoopback(mixed.data() + at, kFrameSamples);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  Engine engine;
  std::unique_ptr<AudioSystem> audio;
  bool loopback = false;
  std::vector<std::int16_t> mixed;  // everything the loopback device rendered, stereo
};

}  // namespace vt::test
