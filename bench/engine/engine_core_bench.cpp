// The engine core's own cost: a frame with many components, a timed call, a routine resume.
// Run by hand: build/<dir>/bench/engine/engine_core_bench

#include "engine/scene/engine.h"
#include "engine/time/time.h"

#include <benchmark/benchmark.h>

namespace vt {
namespace {

class Ticker : public Component {
  VT_COMPONENT(Ticker)
 public:
  void Update() override { ++count; }
  void FixedUpdate() override { ++count; }
  static void DeclareMethods(MethodTable<Ticker>& m) { m.Add<&Ticker::Ping>("Ping"); }
  void Ping() { ++count; }
  int count = 0;
};

Routine Forever(int* counter) {
  while (true) {
    ++*counter;
    co_await NextFrame();
  }
}

// One frame with 10,000 components on inactive objects and 1,000 live ones (each with Update
// and FixedUpdate), at 60 frames per second.
void BM_FrameWithManyComponents(benchmark::State& state) {
  Engine engine;
  SceneObject* sleeping = engine.CreateObject("Sleeping");
  sleeping->SetActive(false);
  for (int i = 0; i < 10000; ++i) engine.CreateObject("S", sleeping)->AddComponent<Ticker>();
  for (int i = 0; i < 1000; ++i) engine.CreateObject("A")->AddComponent<Ticker>();
  engine.Tick(1.0 / 60);
  for (auto _ : state) engine.Tick(1.0 / 60);
  state.counters["live"] = engine.stats().liveUpdate;
}
BENCHMARK(BM_FrameWithManyComponents)->Unit(benchmark::kMicrosecond);

// Scheduling and running one timed call (in a frame where nothing else is due).
void BM_TimedCall(benchmark::State& state) {
  Engine engine;
  auto* t = engine.CreateObject("T")->AddComponent<Ticker>();
  engine.Tick(1.0 / 60);
  for (auto _ : state) {
    t->Invoke("Ping", 0);
    engine.invokes().RunDue(Time::time);
  }
  benchmark::DoNotOptimize(t->count);
}
BENCHMARK(BM_TimedCall);

// Resuming 1,000 routines that wait one frame; reported per routine.
void BM_RoutineResume(benchmark::State& state) {
  Engine engine;
  auto* t = engine.CreateObject("T")->AddComponent<Ticker>();
  int counter = 0;
  for (int i = 0; i < 1000; ++i) t->StartRoutine(Forever(&counter));
  for (auto _ : state) {
    ++Time::frameCount;
    engine.routines().ResumeFrameWaits();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
