// One physics step of the running game's shape: 200 active boxes out of a pool of 2,000 (the
// rest inactive), every one moved through its transform each step, a runner body on the
// ground, six rays and one sphere query per step. Reports heap allocations per step too.

#include "engine/base/allocation_counter.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace vt {
namespace {

long long Allocations() { return static_cast<long long>(AllocationCount()); }

constexpr int kPool = 2000;
constexpr int kActive = 200;

void BM_PhysicsStep(benchmark::State& state) {
  Engine engine;
  PhysicsSystem physics(engine);
  SceneObject* ground = engine.CreateObject("Ground");
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  Physics::CreateBox(ground, {.size = Vec3(20, 1, 400)});

  // The pool: obstacles and coins spread over three lanes and 200 units of track.
  SceneObject* pool = engine.CreateObject("Pool");
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < kPool; ++i) {
    SceneObject* o = engine.CreateObject("Box", pool);
    const bool coin = i % 3 == 0;
    o->transform().SetLocalPosition(Vec3((i % 3 - 1) * 5.0f, coin ? 1.0f : 1.5f, (i % kActive) * 1.0f));
    Physics::CreateBox(o, {.size = coin ? Vec3(0.6f) : Vec3(2, 3, 2), .isTrigger = coin});
    if (i >= kActive) o->SetActive(false);
    boxes.push_back(o);
  }
  SceneObject* hero = engine.CreateObject("Hero");
  hero->transform().SetPosition(Vec3(0, 0.01f, -3));
  Physics::CreateBody(hero, {.freezeRotationX = true, .freezeRotationY = true, .freezeRotationZ = true});
  SceneObject* heroBox = engine.CreateObject("HeroCollider", hero);
  heroBox->transform().SetLocalPosition(Vec3(0, 1, 0));
  Physics::CreateBox(heroBox, {.size = Vec3(1, 2, 1)});

  const float dt = Time::fixedDeltaTime;
  std::vector<Collider*> overlap;
  overlap.reserve(256);
  long long step = 0;
  auto runStep = [&] {
    // Every active box moves on its own, the way pieces of the streamed track do.
    const float shift = static_cast<float>(step % 100) * 0.2f;
    for (int i = 0; i < kActive; ++i) {
      Transform& t = boxes[static_cast<std::size_t>(i)]->transform();
      const Vec3 p = t.localPosition();
      t.SetLocalPosition(Vec3(p.x, p.y, static_cast<float>(i) - shift));
    }
    physics.FixedStep(dt);
    const Vec3 at = hero->transform().position();
    benchmark::DoNotOptimize(Physics::Raycast(at + Vec3(0, 1, 0), Vec3(0, -1, 0)));
    benchmark::DoNotOptimize(Physics::Raycast(at + Vec3(0, 1.5f, 0), Vec3(0, -1, 0)));
    benchmark::DoNotOptimize(Physics::Raycast(at + Vec3(0, 1.5f, 0), Vec3(0, 1, 0)));
    benchmark::DoNotOptimize(Physics::Raycast(at + Vec3(0, 1.5f, 0), Vec3(-1, 0, 0)));
    benchmark::DoNotOptimize(Physics::Raycast(at + Vec3(0, 1.5f, 0), Vec3(1, 0, 0)));
    benchmark::DoNotOptimize(Physics::Raycast(at + Vec3(0, 1, 10), Vec3(0, -1, 0)));
    Physics::OverlapSphere(overlap, at, 15.0f, Layers::kAll);
    benchmark::DoNotOptimize(overlap.size());
    // Keep the runner in its lane, as the game does every frame.
    hero->transform().SetPosition(Vec3(0, hero->transform().position().y, -3));
    ++step;
  };
  for (int i = 0; i < 200; ++i) runStep();  // warm-up: pools and pair caches reach their size

  const long long before = Allocations();
  for (auto _ : state) runStep();
  const long long allocations = Allocations() - before;
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["colliders"] = physics.stats().colliders;
  state.counters["touching"] = physics.stats().touchingPairs;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
