#pragma once
// A fresh engine per test, ticked by a fake clock, and a component that writes its hooks
// to a shared journal.

#include "engine/scene/engine.h"
#include "engine/time/time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt::test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  void TearDown() override { Journal().clear(); }
  /// Runs frames of `dt` seconds.
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  Engine engine;
};

/// Writes "<name>.<Hook>" for every hook it receives.
class Recorder : public Component {
  VT_COMPONENT(Recorder)
 public:
  std::string label = "r";
  Ref<SceneObject> target;
  Ref<Recorder> peer;
  int counter = 0;

  void Reflect(FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("target", target);
    v.Field("peer", peer);
    v.Field("counter", counter);
  }
  static void DeclareMethods(MethodTable<Recorder>& m) {
    m.Add<&Recorder::Ping>("Ping");
    m.Add<&Recorder::Pong>("Pong");
    m.Add<&Recorder::Count>("Count");
  }

  void Ping() { Write("Ping"); }
  void Pong() { Write("Pong"); }
  void Count(int n) { counter += n; Write("Count" + std::to_string(n)); }

  void Awake() override { Write("Awake"); }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void FixedUpdate() override { if (recordFrames) Write("FixedUpdate"); }
  void Update() override { if (recordFrames) Write("Update"); }
  void LateUpdate() override { if (recordFrames) Write("LateUpdate"); }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }

  bool recordFrames = false;

 private:
  void Write(const std::string& hook) { Journal().push_back(label + "." + hook); }
};

/// Has no per-frame hooks: costs nothing per frame.
class Quiet : public Component {
  VT_COMPONENT(Quiet)
};

}  // namespace vt::test
