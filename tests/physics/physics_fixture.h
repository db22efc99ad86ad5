#pragma once
// A headless world for physics tests: ground, a wall box, a trigger and a kinematic box, with
// a component that writes every contact hook it receives to a journal.

#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_object.h"
#include "tests/engine/engine_fixture.h"

#include <string>
#include <vector>

namespace vt::test {

/// Writes "<label>.<Hook>:<other object>" for every contact hook and keeps the last collision.
class ContactLog : public Component {
  VT_COMPONENT(ContactLog)
 public:
  std::string label = "log";
  Collision lastEnter;
  Collision lastExit;

  void OnCollisionEnter(const Collision& c) override {
    lastEnter = c;
    Write("Enter", c.gameObject);
  }
  void OnCollisionExit(const Collision& c) override {
    lastExit = c;
    Write("Exit", c.gameObject);
  }
  void OnTriggerEnter(Collider& other) override { Write("TriggerEnter", other.gameObject()); }
  void OnTriggerExit(Collider& other) override { Write("TriggerExit", other.gameObject()); }

 private:
  void Write(const char* hook, const SceneObject* other) {
    Journal().push_back(label + "." + hook + ":" + (other ? other->name() : std::string("null")));
  }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Physics::ResetLayerCollisions();
  }
  void TearDown() override {
    Physics::ResetLayerCollisions();
    EngineTest::TearDown();
  }

  /// Runs `n` frames of exactly one physics step each.
  void Steps(int n) { Frames(n, Time::fixedDeltaTime); }

  /// A box object (a root unless a parent is given) with a collider and, when asked, a log.
  SceneObject* Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                   SceneObject* parent = nullptr) {
    SceneObject* o = engine.CreateObject(name, parent);
    o->transform().SetPosition(position);
    Physics::CreateBox(o, {.size = size, .isTrigger = trigger});
    return o;
  }
  ContactLog* Log(SceneObject* o, const std::string& label) {
    auto* log = o->AddComponent<ContactLog>();
    log->label = label;
    return log;
  }
  /// A dynamic 1 x 1 x 1 box body with its collider on the same object.
  SceneObject* Crate(const std::string& name, const Vec3& position, const RigidbodyDef& def = {}) {
    SceneObject* o = Box(name, position, Vec3(1));
    Physics::CreateBody(o, def);
    return o;
  }
  /// Ground (top at y = 0), a wall at x = 5, a trigger at x = -5 and a kinematic box at x = 10.
  void BuildFixture() {
    ground = Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    wall = Box("Wall", Vec3(5, 1, 0), Vec3(1, 2, 4));
    trigger = Box("Trigger", Vec3(-5, 1, 0), Vec3(2, 2, 2), true);
    mover = Box("Mover", Vec3(10, 0.5f, 0), Vec3(1));
    Physics::CreateBody(mover, {.isKinematic = true});
  }

  PhysicsSystem physics{engine};
  SceneObject* ground = nullptr;
  SceneObject* wall = nullptr;
  SceneObject* trigger = nullptr;
  SceneObject* mover = nullptr;
};

inline std::vector<std::string> Take() {
  std::vector<std::string> out;
  out.swap(Journal());
  return out;
}

}  // namespace vt::test
