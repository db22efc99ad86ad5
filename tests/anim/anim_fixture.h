#pragma once
// A fresh engine with the animation system per test, a log catcher, and a component whose
// reflected fields and named operations the clips drive.

#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "tests/engine/engine_fixture.h"

#include <string>
#include <vector>

namespace vt::test {

class Probe : public Component {
  VT_COMPONENT(Probe)
 public:
  float alpha = 1;
  Vec3 offset{0, 0, 0};
  Color tint{1, 1, 1, 1};
  bool lit = false;
  std::string label = "not animatable";

  void Reflect(FieldVisitor& v) override {
    v.Field("alpha", alpha);
    v.Field("offset", offset);
    v.Field("tint", tint);
    v.Field("lit", lit);
    v.Field("label", label);
  }
  static void DeclareMethods(MethodTable<Probe>& m) {
    m.Add<&Probe::Hit>("Hit");
    m.Add<&Probe::Tag>("Tag");
    m.Add<&Probe::DeactiveBox>("DeactiveBox");
  }
  void Hit(int n) { Journal().push_back("Hit" + std::to_string(n)); }
  void Tag(const std::string& s) { Journal().push_back(s); }
  void DeactiveBox() {
    Journal().push_back("DeactiveBox");
    gameObject()->SetActive(false);
  }
};

class AnimTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.AddSystem(&system);
    previousSink_ = SetLogSink([this](std::string_view line) { logs.emplace_back(line); });
  }
  void TearDown() override {
    SetLogSink(previousSink_);
    // The system dies before the engine, which still calls its systems while tearing down.
    engine.RemoveSystem(&system);
    EngineTest::TearDown();
  }
  static std::shared_ptr<AnimationClip> MakeClip(const std::string& json, const std::string& name = "clip") {
    std::vector<std::string> errors;
    auto clip = AnimationClip::FromJson(Json::parse(json), name, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return clip;
  }
  bool Logged(const std::string& part) const {
    for (const std::string& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  AnimationSystem system;
  std::vector<std::string> logs;

 private:
  LogSink previousSink_;
};

}  // namespace vt::test
