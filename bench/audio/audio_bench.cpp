// What sound costs: rendering the bank at start-up, streaming music per frame, and the audio
// system's frame with a pool of effects playing. Allocations are counted after warm-up.

#include "engine/audio/audio_system.h"
#include "engine/audio/effects_pool.h"
#include "engine/audio/song_player.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/allocation_counter.h"
#include "engine/time/time.h"

#include <benchmark/benchmark.h>

namespace vt {
namespace {

long long Allocations() { return static_cast<long long>(AllocationCount()); }

constexpr int kFrameSamples = 44100 / 60;

// Start-up: every effect rendered (songs only compiled: they render as they stream).
void BM_RenderSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    for (const EffectDef& def : SoundBankEffects()) benchmark::DoNotOptimize(RenderEffect(def));
    benchmark::DoNotOptimize(SoundBankSongs());
  }
}
BENCHMARK(BM_RenderSoundBank)->Unit(benchmark::kMillisecond);

// One 60 Hz frame's worth of each song, as the stream renders it.
void BM_StreamSongFrame(benchmark::State& state) {
  const auto songs = SoundBankSongs();
  const auto& song = *songs[static_cast<std::size_t>(state.range(0))];
  SongPlayer player;
  player.Start(&song);
  std::vector<std::int16_t> out(2 * kFrameSamples);
  for (int i = 0; i < 600; ++i) player.Render(out.data(), kFrameSamples, true);  // warm up, 10 s in
  const long long before = Allocations();
  for (auto _ : state) player.Render(out.data(), kFrameSamples, true);
  state.counters["allocations"] = static_cast<double>(Allocations() - before);
  state.counters["voices"] = player.activeVoices();
  state.SetLabel(song.name);
}
BENCHMARK(BM_StreamSongFrame)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// The system's frame on the loopback device: music streaming and a pool of effects retriggered.
void BM_AudioFrame(benchmark::State& state) {
  RegisterSoundBank();
  Engine engine;
  AudioSystem audio({.output = AudioOutput::kLoopback});
  engine.AddSystem(&audio);
  SceneObject* root = engine.CreateObject("audio");
  auto* music = root->AddComponent<AudioSource>();
  music->clip = AudioClipRef::Named("audioBackgrond");
  music->loop = true;
  music->Play();
  std::vector<Ref<AudioSource>> pool;
  for (int i = 0; i < 8; ++i) pool.push_back(engine.CreateObject("fx")->AddComponent<AudioSource>());
  const AudioClipRef coin = AudioClipRef::Named("audioCoin");
  std::vector<std::int16_t> out(2 * kFrameSamples);
  auto frame = [&](int i) {
    if (i % 6 == 0) PlayOnFreeSource(pool, coin, 0.75f + 0.04f * static_cast<float>(i % 5));
    engine.Tick(1.0 / 60.0);
    audio.RenderLoopback(out.data(), kFrameSamples);
  };
  int i = 0;
  for (; i < 300; ++i) frame(i);
  const long long before = Allocations();
  for (auto _ : state) frame(i++);
  state.counters["allocations"] = static_cast<double>(Allocations() - before);
  state.counters["voices"] = audio.busyVoices();
  engine.RemoveSystem(&audio);
}
BENCHMARK(BM_AudioFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
