// Hooks that tear down objects or change the scene while the engine walks its lists: the
// change waits for the frame's end and nothing is freed under the walk (run under ASan).

#include "engine/scene/scene_manager.h"
#include "tests/engine/engine_fixture.h"

namespace vt::test {
namespace {

using Hooks = std::vector<std::string>;

enum class Where { kStart, kFixedUpdate, kUpdate, kLateUpdate, kTimedCall, kRoutine, kOnDestroy };
enum class Act { kDestroyImmediate, kLoadSceneNow };

// On its first call of the chosen hook, destroys itself and its neighbour at once, or loads
// the scene "Next" at once, then keeps using itself.
class Wrecker : public Component {
  VT_COMPONENT(Wrecker)
 public:
  Where where = Where::kUpdate;
  Act act = Act::kDestroyImmediate;
  Ref<SceneObject> neighbour;

  static void DeclareMethods(MethodTable<Wrecker>& m) { m.Add<&Wrecker::Wreck>("Wreck"); }

  void Start() override {
    if (where == Where::kTimedCall) Invoke("Wreck", 0.01f);
    if (where == Where::kRoutine) StartRoutine(Later());
    Strike(Where::kStart);
  }
  void FixedUpdate() override { Strike(Where::kFixedUpdate); }
  void Update() override {
    // The sweep case: an ordinary Destroy, whose OnDestroy then tears down the neighbour.
    if (where == Where::kOnDestroy) Engine::Current().Destroy(gameObject());
    Strike(Where::kUpdate);
  }
  void LateUpdate() override { Strike(Where::kLateUpdate); }
  void OnDestroy() override { Strike(Where::kOnDestroy); }
  void Wreck() { Strike(where); }

 private:
  Routine Later() {
    co_await NextFrame();
    Wreck();
  }
  void Strike(Where now) {
    if (now != where || done_) return;
    done_ = true;
    Journal().push_back("wreck");
    Engine& engine = Engine::Current();
    if (act == Act::kLoadSceneNow) {
      EXPECT_TRUE(engine.scenes().LoadSceneNow("Next"));
    } else {
      engine.DestroyImmediate(neighbour.get());
      engine.DestroyImmediate(gameObject());
    }
    // Still whole: this component and its object live until the frame's end.
    Journal().push_back("wrecked from " + gameObject()->name());
  }
  bool done_ = false;
};

struct Case {
  const char* name;
  Where where;
  Act act;
};

class WalkGuardTest : public EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The wrecker first, its neighbour after it (so later in every phase list).
  void Build() {
    engine.scenes().Register("Next", [](SceneBuild& b) {
      b.AddStep([](SceneObject* holder, LoadReport&) {
        Engine::Current().CreateObject("NewRoot", holder)->AddComponent<Recorder>()->label = "new";
      });
    });
    SceneObject* w = engine.CreateObject("W");
    wrecker = w->AddComponent<Wrecker>();
    wrecker->where = GetParam().where;
    wrecker->act = GetParam().act;
    SceneObject* n = engine.CreateObject("N");
    auto* r = n->AddComponent<Recorder>();
    r->label = "n";
    r->recordFrames = true;
    wrecker->neighbour = n;
    self = w;
    neighbour = n;
    Journal().clear();
  }
  /// Runs frames of one physics step until the wrecker has acted.
  void RunUntilWrecked() {
    for (int i = 0; i < 5; ++i) {
      Frames(1, 0.02);
      if (std::find(Journal().begin(), Journal().end(), "wreck") != Journal().end()) return;
    }
    FAIL() << "the wrecker never acted";
  }
  /// The journal from the wrecker's act on.
  Hooks AfterTheAct() const {
    return Hooks(std::find(Journal().begin(), Journal().end(), "wreck"), Journal().end());
  }

  Wrecker* wrecker = nullptr;
  Ref<SceneObject> self;
  Ref<SceneObject> neighbour;
};

TEST_P(WalkGuardTest, DestroyImmediateFromAHookWaitsForTheFrameEndAndSilencesTheObjects) {
  Build();
  RunUntilWrecked();
  EXPECT_FALSE(self) << "deleted by the end of the frame";
  EXPECT_FALSE(neighbour);
  // The neighbour heard nothing more this frame but its going.
  EXPECT_EQ(AfterTheAct(), (Hooks{"wreck", "n.OnDisable", "wrecked from W", "n.OnDestroy"}));
  Frames(3, 0.02);
  EXPECT_EQ(engine.stats().objects, 0);
}

INSTANTIATE_TEST_SUITE_P(Hooks, WalkGuardTest,
                         ::testing::Values(Case{"Start", Where::kStart, Act::kDestroyImmediate},
                                           Case{"FixedUpdate", Where::kFixedUpdate, Act::kDestroyImmediate},
                                           Case{"Update", Where::kUpdate, Act::kDestroyImmediate},
                                           Case{"LateUpdate", Where::kLateUpdate, Act::kDestroyImmediate},
                                           Case{"TimedCall", Where::kTimedCall, Act::kDestroyImmediate},
                                           Case{"Routine", Where::kRoutine, Act::kDestroyImmediate},
                                           Case{"OnDestroy", Where::kOnDestroy, Act::kDestroyImmediate}),
                         [](const auto& info) { return std::string(info.param.name); });

class SceneLoadGuardTest : public WalkGuardTest {};

TEST_P(SceneLoadGuardTest, LoadSceneNowFromAHookChangesTheSceneAtTheFrameEnd) {
  Build();
  RunUntilWrecked();
  EXPECT_EQ(engine.scenes().activeScene(), "Next");
  EXPECT_FALSE(self);
  EXPECT_FALSE(neighbour);
  ASSERT_NE(engine.Find("NewRoot"), nullptr);
  // The old scene finished its frame; the new one woke after it was gone.
  const Hooks after = AfterTheAct();
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), "new.OnEnable");
  EXPECT_NE(std::find(after.begin(), after.end(), "n.OnDestroy"), after.end());
  Journal().clear();
  Frames(1, 0.001);
  EXPECT_EQ(Journal(), (Hooks{"new.Start"}));
}

INSTANTIATE_TEST_SUITE_P(Hooks, SceneLoadGuardTest,
                         ::testing::Values(Case{"Start", Where::kStart, Act::kLoadSceneNow},
                                           Case{"FixedUpdate", Where::kFixedUpdate, Act::kLoadSceneNow},
                                           Case{"Update", Where::kUpdate, Act::kLoadSceneNow},
                                           Case{"LateUpdate", Where::kLateUpdate, Act::kLoadSceneNow},
                                           Case{"TimedCall", Where::kTimedCall, Act::kLoadSceneNow},
                                           Case{"Routine", Where::kRoutine, Act::kLoadSceneNow}),
                         [](const auto& info) { return std::string(info.param.name); });

class WalkOutsideAFrameTest : public EngineTest {};

TEST_F(WalkOutsideAFrameTest, DestroyImmediateFromAwakeWaitsAndEndsTheObjectsTimedCallsAndRoutines) {
  // Outside a frame too: a hook that destroys its own object during AddComponent.
  class SelfDestruct : public Component {
    VT_COMPONENT(SelfDestruct)
   public:
    void Awake() override {
      Engine::Current().DestroyImmediate(gameObject());
      Journal().push_back(gameObject()->activeSelf() ? "still active" : "inactive at once");
    }
  };
  SceneObject* o = engine.CreateObject("O");
  auto* r = o->AddComponent<Recorder>();
  r->Invoke("Ping", 0);
  Ref<SceneObject> handle = o;
  o->AddComponent<SelfDestruct>();
  EXPECT_TRUE(handle);
  EXPECT_FALSE(r->IsInvoking()) << "its timed calls end at once";
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(Journal(), (Hooks{"r.Awake", "r.OnEnable", "r.OnDisable", "inactive at once", "r.OnDestroy"}));
}

}  // namespace
}  // namespace vt::test
