// The cost of one frame of a run at the highest speed with the track's obstacles, rolling
// trains and coins live and a coin magnet pulling, headless, with the heap allocations the
// frame makes after warm-up. The game's scene streams its real chunks; the runner stands
// aside (it and the bot are measured by world_runner_bench) and the magnet rides where it
// would run, so that nothing ends the run. Run by hand (a build without sanitizers counts
// allocations):
//   build/<dir>/bench/world/world_pieces_bench

#include "bench/world/bench_session.h"
#include "core/modules.h"
#include "engine/base/allocation_counter.h"
#include "engine/scene/engine.h"
#include "world/barrier_controller.h"
#include "world/item_information.h"
#include "world/magnet_controller.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace vt {
namespace {

constexpr double kFrame = 1.0 / 60;

[[gnu::noinline]] void ProbeBegins() { asm volatile(""); }

struct LivePieces {
  int obstacles = 0, rolling = 0, coins = 0;
};

LivePieces CountLive(Engine& engine) {
  LivePieces n;
  std::vector<BarrierController*> barriers;
  std::vector<ItemInformation*> items;
  for (SceneObject* root : engine.roots()) {
    root->GetComponentsInChildren(barriers);
    root->GetComponentsInChildren(items);
  }
  for (const BarrierController* b : barriers) {
    if (!b->startNow) continue;
    ++n.obstacles;
    if (b->speedMove != 0) ++n.rolling;
  }
  for (const ItemInformation* i : items) n.coins += i->startNow && i->typeItem == TypeItems::coin;
  return n;
}

void BM_RunFrameWithPieces(benchmark::State& state) {
  BenchSession bench("pieces", false);
  GameSession& session = *bench;
  if (!session.ok()) {
    state.SkipWithError(session.error().c_str());
    return;
  }
  // Pool built and the menu up.
  for (int i = 0; i < 60 * 10; ++i) session.Tick(kFrame);
  if (SceneObject* hero = Modules.mainCharacter.get()) hero->SetActive(false);
  SceneObject* magnet = session.engine().CreateObject("BenchMagnet");
  magnet->transform().SetPosition({0, 1, 0});
  magnet->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::magnet;
  // Past the first-run guide, which keeps the track clear.
  Modules.gameGuide = "NO";
  auto topSpeed = [] {
    Modules.statusGame = StatusGame::play;
    Modules.useMagnet = true;
    Modules.speedGame = Modules.maxSpeedGame;
  };
  // Warm-up at that speed, five minutes of play: the pool of chunks goes round several times,
  // so that every coin has been pulled once and contact caches have reached their size.
  for (int i = 0; i < 60 * 300; ++i) {
    topSpeed();
    session.Tick(kFrame);
  }
  const LivePieces live = CountLive(session.engine());
  if (std::getenv("VT_BENCH_PROBE")) {
    // A debugger breaks in ProbeBegins and then on every allocation of the frames that follow.
    ProbeBegins();
    for (int i = 0; i < 60 * 60; ++i) {
      topSpeed();
      session.Tick(kFrame);
    }
    state.SkipWithError("probed");
    return;
  }
  const int coinsBefore = Modules.coinPlayer;
  const auto before = AllocationCount();
  for (auto _ : state) {
    topSpeed();
    session.Tick(kFrame);
  }
  const auto allocations = AllocationCount() - before;
  state.counters["allocs/frame"] = AllocationCountingOn()
                                       ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
                                       : -1;
  state.counters["obstacles"] = live.obstacles;
  state.counters["rolling"] = live.rolling;
  state.counters["coins"] = live.coins;
  state.counters["pulled"] = Modules.coinPlayer - coinsBefore;
  state.counters["speed"] = Modules.speedGame;
  state.counters["playing"] = Modules.statusGame == StatusGame::play ? 1 : 0;
}
BENCHMARK(BM_RunFrameWithPieces)->Unit(benchmark::kMicrosecond)->MinTime(5);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
