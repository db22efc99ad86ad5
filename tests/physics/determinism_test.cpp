// Same inputs, same run: ten seconds of a busy world, hashed step by step, twice.

#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace vt::test {
namespace {

// Folds the contact callbacks of its object into a hash shared by the whole run, so a change in
// their order, their partner or the bits of a contact point gives another result.
class EventHash : public Component {
  VT_COMPONENT(EventHash)
 public:
  // Not owned. It has to be set before the first step, since Mix writes through it; the order test
  // below leaves it null and runs no step.
  std::uint64_t* hash = nullptr;
  // Hashed relative to the run's first collider, so that what was built before the run plays no part.
  std::uint64_t base = 0;
  void OnCollisionEnter(const Collision& c) override { Mix(1, c); }
  void OnCollisionExit(const Collision& c) override { Mix(2, c); }
  void OnTriggerEnter(Collider& other) override { Mix(3, other.order() - base); }
  void OnTriggerExit(Collider& other) override { Mix(4, other.order() - base); }

  void Mix(std::uint64_t kind, const Collision& c) {
    Mix(kind, c.collider ? c.collider->order() - base : 0);
    for (const ContactPoint& p : c.Contacts())
      for (int i = 0; i < 3; ++i) Mix(5, std::bit_cast<std::uint32_t>(p.point[i]));
  }
  // Multiplying after the xor makes the result depend on the order of events, and thisOrder tells
  // apart two crates that hear the same thing.
  void Mix(std::uint64_t kind, std::uint64_t value) {
    *hash = (*hash ^ (kind * 1000003u + value + thisOrder)) * 1099511628211ull;
  }
  std::uint64_t thisOrder = 0;
};

std::uint64_t RunWorld() {
  std::uint64_t hash = 1469598103934665603ull;
  Engine engine;
  PhysicsSystem physics(engine);
  auto box = [&](const char* name, Vec3 p, Vec3 size, SceneObject* parent = nullptr, bool trigger = false) {
    SceneObject* o = engine.CreateObject(name, parent);
    o->transform().SetPosition(p);
    Physics::CreateBox(o, {.size = size, .isTrigger = trigger});
    return o;
  };
  // The ground is created first, so the unsigned differences taken from its order do not wrap
  // below zero.
  const std::uint64_t base = box("Ground", Vec3(0, -0.5f, 0), Vec3(30, 1, 200))->GetComponent<Collider>()->order();
  SceneObject* track = engine.CreateObject("Track");
  // The pieces start at z 10 to 86 and the track moves back 99.8 in all, so each one passes the
  // crates near z 0. Every fourth is a trigger.
  for (int i = 0; i < 20; ++i) box("Piece", Vec3((i % 3 - 1) * 3.0f, 0.5f, 10.0f + i * 4.0f), Vec3(2, 1, 2), track, i % 4 == 0);
  std::vector<SceneObject*> crates;
  for (int i = 0; i < 12; ++i) {
    SceneObject* c = box("Crate", Vec3((i % 4) * 1.1f - 1.6f, 1.0f + i * 0.7f, (i % 3) * 0.3f), Vec3(1));
    Physics::CreateBody(c, {.mass = 1.0f + i * 0.1f});
    auto* h = c->AddComponent<EventHash>();
    h->hash = &hash;
    h->base = base;
    h->thisOrder = c->GetComponent<Collider>()->order() - base;
    crates.push_back(c);
  }
  SceneObject* pusher = box("Pusher", Vec3(-6, 0.5f, 0), Vec3(1, 1, 3));
  Physics::CreateBody(pusher, {.isKinematic = true});
  for (int step = 0; step < 500; ++step) {
    track->transform().SetPosition(Vec3(0, 0, -0.2f * step));
    pusher->transform().SetPosition(Vec3(-6 + 0.02f * step, 0.5f, 0));
    // Runs at steps 0, 97, 194, 291, 388 and 485, for crates 0 to 5. Crate 3 is inactive at step
    // 291, so a move made while out of the world is covered too.
    if (step % 97 == 0) crates[step % 12]->transform().SetPosition(Vec3(0, 6, 0));
    if (step == 250) crates[3]->SetActive(false);
    if (step == 300) crates[3]->SetActive(true);
    engine.Tick(Time::fixedDeltaTime);
    for (SceneObject* c : crates) {
      const Vec3 p = c->transform().position();
      const Quat q = c->transform().rotation();
      const float values[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
      // The exact bits are hashed, so even a difference in the last digit shows.
      for (float v : values) hash = (hash ^ std::bit_cast<std::uint32_t>(v)) * 1099511628211ull;
    }
    if (auto hit = Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0)))
      hash = (hash ^ std::bit_cast<std::uint32_t>(hit->distance)) * 1099511628211ull;
  }
  return hash;
}

TEST(PhysicsDeterminism, TenSecondsHashTheSameTwice) {
  const std::uint64_t first = RunWorld();
  const std::uint64_t second = RunWorld();
  EXPECT_EQ(first, second);
}

TEST(PhysicsDeterminism, EachEngineCountsItsCollidersAfresh) {
  // Runs in one process order their colliders as runs in separate processes do.
  auto orders = [] {
    Engine engine;
    PhysicsSystem physics(engine);
    std::vector<std::uint64_t> out;
    for (int i = 0; i < 3; ++i) {
      SceneObject* o = engine.CreateObject("Box");
      o->AddComponent<EventHash>();
      out.push_back(Physics::CreateBox(o, {.size = Vec3(1)})->order());
    }
    return out;
  };
  // Each call makes a new engine, so equal lists mean that the count starts over; the last two
  // checks add that it rises in creation order.
  const std::vector<std::uint64_t> first = orders();
  EXPECT_EQ(orders(), first);
  EXPECT_LT(first[0], first[1]);
  EXPECT_LT(first[1], first[2]);
}

}  // namespace
}  // namespace vt::test
