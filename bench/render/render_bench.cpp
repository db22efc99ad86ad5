// Frame cost of the reference scene grown to a busy run: 400 coins, 40 train cars, fog and
// the curve, at 540x960 through the offscreen driver (Mesa's llvmpipe: the CPU rasterises).
// Each iteration is one engine frame (spinning coins, batching, every pass) and glFinish, so
// the time is what a frame costs until its pixels exist. Variants take the sun's shadows
// away or halve the resolution, to show what dominates.
//
//   render_bench [--benchmark_filter=...]

#include "engine/base/allocation_counter.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_components.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

long long Allocations() { return static_cast<long long>(vt::AllocationCount()); }

constexpr int kCoins = 400;
constexpr int kCars = 40;

// The defaults describe the full-cost run; each variant below overrides only the fields it wants
// to compare.
struct Setup {
  int width = 540;
  int height = 960;
  int shadowMapSize = 1024;
  bool sky = true;
  bool profile = false;
};

// Looks at direct children only, so matching names deeper in the tree are not counted.
int CountNamed(const vt::SceneObject* root, std::string_view prefix) {
  int n = 0;
  for (const vt::SceneObject* c : root->transform().children())
    if (c->name().starts_with(prefix)) ++n;
  return n;
}

// Copies existing coins and trains until the scene holds the wanted numbers.
void GrowScene(vt::Engine& engine) {
  vt::SceneObject* coins = engine.Find("Coins");
  const vt::SceneObject* coin = engine.FindByPath("Coins/Coin000");
  // Starts from the number already present, so a scene with enough coins gets none. Coins fill
  // three lanes row by row: i = 100 is in lane 0 of row 33, at height 1.4 + 1 * 0.9 = 2.3 and z =
  // 4 + 33 * 1.6 = 56.8.
  for (int i = CountNamed(coins, "Coin"); i < kCoins; ++i) {
    const float lane = static_cast<float>(i % 3 - 1) * 5;
    const float z = 4 + static_cast<float>(i / 3) * 1.6f;
    vt::Instantiate(*coin, coins, vt::Vec3(lane, 1.4f + static_cast<float>((i / 3) % 4) * 0.9f, z));
  }
  vt::SceneObject* trains = engine.Find("Trains");
  const vt::SceneObject* train = engine.FindByPath("Trains/TrainLeft");
  // A car is a direct child of a train, so this sums the children of all trains.
  auto cars = [&] {
    int n = 0;
    for (const vt::SceneObject* t : trains->transform().children()) n += t->transform().childCount();
    return n;
  };
  // Recounts after each copy, because one train can add several cars and the total may pass kCars.
  // TrainLeft must have at least one child, or the loop would not end. Copy k = 4 lands in lane 0
  // at z = 160 + 70 = 230.
  for (int k = 0; cars() < kCars; ++k) {
    const float lane = static_cast<float>(k % 3 - 1) * 5;
    vt::Instantiate(*train, trains, vt::Vec3(lane, 0, 160 + 70.0f * static_cast<float>(k / 3)));
  }
}

// The shared body of the drawn variants. Setup failures are reported through SkipWithError and
// return before the timed loop, so a missing driver or scene shows as a skipped benchmark instead
// of a false time.
void RunScene(benchmark::State& state, const Setup& setup) {
  vt::Engine engine;
  vt::RegisterRenderComponents();
  vt::DisplayOptions options;
  options.mode = vt::DisplayMode::kOffscreen;
  options.width = setup.width;
  options.height = setup.height;
  options.renderer.shadowMapSize = setup.shadowMapSize;
  options.renderer.profilePasses = setup.profile;
  vt::Display display(options);
  if (!display.ok()) {
    state.SkipWithError(display.error().c_str());
    return;
  }
  engine.AddSystem(&display);
  if (!engine.scenes().LoadSceneNow("reference")) {
    state.SkipWithError("the reference scene does not load");
    return;
  }
  GrowScene(engine);
  // Clearing to a plain colour takes the sky out of the frame while the rest of the scene stays
  // the same.
  if (!setup.sky) engine.FindObjectOfType<vt::Camera>()->clearFlags = vt::CameraClear::kColor;
  // Ten frames run before the allocation count is read, so that start-up work is left out of the
  // per-frame figure.
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60.0);
  const long long before = Allocations();
  double passMs[5] = {0, 0, 0, 0, 0};
  for (auto _ : state) {
    engine.Tick(1.0 / 60.0);
    display.renderer()->Finish();
    const vt::RenderStats& f = display.renderer()->stats();
    // The order here must match names[] below, since both are indexed by the same number. Times
    // are summed over the frames and divided by the frame count at the end.
    const double frame[5] = {f.shadowMs, f.skyMs, f.opaqueMs, f.blendedMs, f.interfaceMs};
    for (int i = 0; i < 5; ++i) passMs[i] += frame[i];
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(std::max<long long>(1, state.iterations()));
  // Unlike the pass times, these counts come from the last frame only.
  const vt::RenderStats& s = display.renderer()->stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = s.triangles;
  state.counters["shadow_casters"] = s.shadowCasters;
  if (setup.profile) {
    const char* names[5] = {"shadow_ms", "sky_ms", "opaque_ms", "blended_ms", "interface_ms"};
    const double frames = static_cast<double>(std::max<long long>(1, state.iterations()));
    for (int i = 0; i < 5; ++i) state.counters[names[i]] = passMs[i] / frames;
  }
  // The display is destroyed before the engine, being declared later, so the engine has to let go
  // of it first.
  engine.RemoveSystem(&display);
}

void BM_ReferenceBusyRun(benchmark::State& state) { RunScene(state, {}); }
void BM_ReferenceBusyRunNoShadows(benchmark::State& state) { RunScene(state, {.shadowMapSize = 0}); }
// Waits for the GPU after every pass, so that the frame's time splits by pass.
void BM_ReferenceBusyRunByPass(benchmark::State& state) { RunScene(state, {.profile = true}); }
void BM_ReferenceBusyRunNoSky(benchmark::State& state) { RunScene(state, {.sky = false}); }
void BM_ReferenceBusyRunSmallShadowMap(benchmark::State& state) { RunScene(state, {.shadowMapSize = 512}); }
// Half the width and half the height leave a quarter of the pixels, 129,600 against 518,400, so a
// cost that follows pixel count should fall far more than one that follows object count.
void BM_ReferenceBusyRunHalfSize(benchmark::State& state) { RunScene(state, {.width = 270, .height = 480}); }
void BM_ReferenceBusyRunHalfSizeByPass(benchmark::State& state) {
  RunScene(state, {.width = 270, .height = 480, .profile = true});
}

// The same frames headless: the scene's own per-frame work without any drawing.
void BM_ReferenceBusyRunHeadless(benchmark::State& state) {
  vt::Engine engine;
  vt::RegisterRenderComponents();
  vt::DisplayOptions options;
  // Nothing is drawn in this mode, so the loop below has no Finish call and reads no render
  // counters.
  options.mode = vt::DisplayMode::kHeadless;
  vt::Display display(options);
  engine.AddSystem(&display);
  engine.scenes().LoadSceneNow("reference");
  GrowScene(engine);
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60.0);
  const long long before = Allocations();
  for (auto _ : state) engine.Tick(1.0 / 60.0);
  state.counters["allocs_per_frame"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(std::max<long long>(1, state.iterations()));
  engine.RemoveSystem(&display);
}

// Frames take long enough here that a minimum time of three seconds is set, to average over more
// of them.
BENCHMARK(BM_ReferenceBusyRun)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReferenceBusyRunNoShadows)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReferenceBusyRunByPass)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReferenceBusyRunNoSky)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReferenceBusyRunSmallShadowMap)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReferenceBusyRunHalfSize)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReferenceBusyRunHalfSizeByPass)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReferenceBusyRunHeadless)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
