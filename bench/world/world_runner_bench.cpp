// The cost of one frame of a run, headless: the track streaming with its colliders, the runner,
// its animation and the bot, without drawing. Run by hand:
//   build/<dir>/bench/world/world_runner_bench

#include "bench/world/bench_session.h"
#include "core/modules.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"

#include <benchmark/benchmark.h>

namespace vt {
namespace {

void BM_RunFrame(benchmark::State& state) {
  BenchSession bench("world", true);
  GameSession& session = *bench;
  if (!session.ok()) {
    state.SkipWithError(session.error().c_str());
    return;
  }
  // Pool built, menu, run started, and well into it.
  for (int i = 0; i < 60 * 30; ++i) session.Tick(1.0 / 60);
  for (auto _ : state) session.Tick(1.0 / 60);
  state.counters["speed"] = Modules.speedGame;
  state.counters["playing"] = Modules.statusGame == StatusGame::play ? 1 : 0;
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
