// The cost of the animation step: characters running their clips (the runner, the chaser and
// menu copies), dialog animators tweening, and the heap calls made per frame after warm-up
// (the frame loop must make none).

#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/base/allocation_counter.h"
#include "engine/base/log.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#ifdef VT_BENCH_WITH_RENDER
#include "engine/render/render_components.h"
#endif

#include <benchmark/benchmark.h>

namespace {

long long Allocations() { return static_cast<long long>(vt::AllocationCount()); }

// A reflected alpha like the toolkit's, so the dialog tween has a field to drive.
class CanvasGroup : public vt::Component {
  VT_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  void Reflect(vt::FieldVisitor& v) override { v.Field("alpha", alpha); }
};

// Character i takes prefab i % 8 and clip i % 4. As 4 divides 8, a prefab is always paired with
// the same clip: hero_001 runs, and the chaser (index 7) gets hero_victory.
void Setup(vt::Engine& engine, int characters, int dialogs) {
  // An empty sink keeps log output out of the timings.
  vt::SetLogSink([](std::string_view) {});
#ifdef VT_BENCH_WITH_RENDER
  vt::RegisterRenderComponents();
#endif
  const char* names[] = {"hero_001", "hero_002", "hero_003", "hero_004", "hero_005", "hero_006", "hero_007", "chaser"};
  const char* clips[] = {"hero_run", "hero_idle", "hero_fall", "hero_victory"};
  for (int i = 0; i < characters; ++i) {
    vt::LoadReport report;
    vt::SceneObject* o = vt::BuildObject(vt::Json{{"prefab", std::string("characters/") + names[i % 8]}}, nullptr, report, "bench");
    auto* anim = o->GetComponent<vt::Animation>();
    anim->Play(vt::AssetRef<vt::AnimationClip>::Named(clips[i % 4]));
    anim->State(clips[i % 4])->speed = 1.5f;
  }
  // Odd dialogs open and even ones pulse, so 20 dialogs give ten of each. The trigger name has to
  // match the controller chosen above it.
  for (int i = 0; i < dialogs; ++i) {
    vt::SceneObject* d = engine.CreateObject("Dialog" + std::to_string(i));
    d->AddComponent<CanvasGroup>();
    auto* a = d->AddComponent<vt::Animator>();
    a->controller = vt::AssetRef<vt::AnimatorController>::Named(i % 2 ? "dialog" : "button_pulse");
    a->updateMode = vt::UpdateMode::kUnscaled;
    a->SetTrigger(i % 2 ? "TriOpen" : "TriPlay");
  }
}

// Times the animation step alone. The 120 ticks before the loop are two seconds of game time, and
// the allocation count is read after them, so that first-use growth is not charged to the frames.
void BM_AnimationFrame(benchmark::State& state) {
  vt::Engine engine;
  vt::AnimationSystem system;
  engine.AddSystem(&system);
  const int characters = static_cast<int>(state.range(0));
  const int dialogs = static_cast<int>(state.range(1));
  Setup(engine, characters, dialogs);
  for (int i = 0; i < 120; ++i) engine.Tick(1.0 / 60.0);  // warm-up
  long long frames = 0;
  const long long before = Allocations();
  for (auto _ : state) {
    // No engine tick runs inside this loop, so the clock is set by hand. The unscaled value
    // matters too, because the dialog animators use kUnscaled.
    vt::Time::deltaTime = 1.0f / 60.0f;
    vt::Time::unscaledDeltaTime = 1.0f / 60.0f;
    system.AdvanceAnimation();
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(Allocations() - before) / static_cast<double>(frames);
  state.counters["characters"] = characters;
  state.counters["animators"] = dialogs;
  // The system is declared after the engine and so is destroyed first; removing it here keeps the
  // engine from holding a dead pointer.
  engine.RemoveSystem(&system);
}
// The arguments are characters, then dialogs. The {10, 20} case has the same load as the
// whole-tick benchmark below, so the gap between the two is the engine's share.
BENCHMARK(BM_AnimationFrame)->Args({2, 0})->Args({10, 0})->Args({10, 20})->Args({40, 40})->Unit(benchmark::kMicrosecond);

// The whole frame loop with animation: what the engine adds around the advance.
void BM_EngineTickWithAnimation(benchmark::State& state) {
  vt::Engine engine;
  vt::AnimationSystem system;
  engine.AddSystem(&system);
  Setup(engine, 10, 20);
  for (int i = 0; i < 120; ++i) engine.Tick(1.0 / 60.0);
  long long frames = 0;
  const long long before = Allocations();
  for (auto _ : state) {
    engine.Tick(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(Allocations() - before) / static_cast<double>(frames);
  engine.RemoveSystem(&system);
}
BENCHMARK(BM_EngineTickWithAnimation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
