// The order in which components hear about their lives: creation, activation, frames,
// cloning and destruction.

#include "tests/engine/engine_fixture.h"

namespace vt::test {
namespace {

using Hooks = std::vector<std::string>;

// Pins down the exact order of component hooks by comparing the shared journal with a full list
// after each phase. A test builds objects, ticks the engine by hand and clears the journal between
// phases, so each list covers one phase only. Small components local to a test create, toggle or
// destroy objects from inside a hook, which shows what a change in mid-frame does. Recorder writes
// its frame hooks only once recordFrames is set, and its label must be set before the object
// activates if Awake is to carry it.
class Early : public Component {
  VT_COMPONENT(Early)
 public:
  // Lower values run first: with -100 this component updates before a Recorder, which declares no
  // order of its own.
  static constexpr int kExecutionOrder = -100;
  void Update() override { Journal().push_back("early"); }
};

class HookOrderTest : public EngineTest {};

TEST_F(HookOrderTest, ActiveObjectAwakesAtOnceAndStartsBeforeItsFirstFrame) {
  SceneObject* o = engine.CreateObject("A");
  auto* r = o->AddComponent<Recorder>();
  r->recordFrames = true;
  EXPECT_EQ(Journal(), (Hooks{"r.Awake", "r.OnEnable"}));
  Journal().clear();
  // One frame of 0.02 s is exactly one physics step, so FixedUpdate appears once, after Start and
  // before Update.
  Frames(1, 0.02);
  EXPECT_EQ(Journal(), (Hooks{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(HookOrderTest, ObjectCreatedDuringUpdateGetsStartAndUpdateNextFrame) {
  class Spawner : public Component {
    VT_COMPONENT(Spawner)
   public:
    void Update() override {
      if (done) return;
      done = true;
      SceneObject* o = Engine::Current().CreateObject("Child");
      // Inactive objects hold Awake back, which leaves time to set the label. Without this the
      // journal would read "r.Awake" instead of "c.Awake".
      o->SetActive(false);
      auto* r = o->AddComponent<Recorder>();
      r->label = "c";
      r->recordFrames = true;
      o->SetActive(true);
      Journal().push_back("spawned");
    }
    bool done = false;
  };
  engine.CreateObject("S")->AddComponent<Spawner>();
  Frames(1, 0.01);  // too short for a physics step
  EXPECT_EQ(Journal(), (Hooks{"c.Awake", "c.OnEnable", "spawned"}));
  Journal().clear();
  // The two frames of 0.01 s add up to one 0.02 s step, which is why FixedUpdate shows up here and
  // not in the frame before.
  Frames(1, 0.01);
  EXPECT_EQ(Journal(), (Hooks{"c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

TEST_F(HookOrderTest, ObjectsCreatedOrReactivatedDuringAFrameBeginTheirFramesTheNext) {
  // Its Start creates a child; its Update (earlier than the toggled one) deactivates and
  // reactivates a started neighbour.
  class Maker : public Component {
    VT_COMPONENT(Maker)
   public:
    Ref<SceneObject> toggled;
    // The child is created while the engine is still running Start hooks, so its own Start follows
    // in the same frame, but its frame hooks wait for the next.
    void Start() override {
      SceneObject* o = Engine::Current().CreateObject("Kid");
      o->SetActive(false);
      auto* kid = o->AddComponent<Recorder>();
      kid->label = "kid";
      kid->recordFrames = true;
      o->SetActive(true);
    }
    void Update() override {
      if (toggledOnce) return;
      toggledOnce = true;
      // Reactivation does not restore the neighbour's place in the current frame: it has had
      // FixedUpdate but loses Update and LateUpdate.
      toggled->SetActive(false);
      toggled->SetActive(true);
    }
    bool toggledOnce = false;
  };
  auto* maker = engine.CreateObject("M")->AddComponent<Maker>();
  SceneObject* t = engine.CreateObject("T");
  auto* r = t->AddComponent<Recorder>();
  r->label = "t";
  r->recordFrames = true;
  maker->toggled = t;
  // Drops the hooks written while the objects were built, some of them under the default label
  // "r".
  Journal().clear();
  Frames(1, 0.02);
  // There is no second t.Start after the toggle, since a component starts once. The kid has
  // started but has no frame hooks yet.
  EXPECT_EQ(Journal(), (Hooks{"kid.Awake", "kid.OnEnable", "t.Start", "kid.Start", "t.FixedUpdate", "t.OnDisable",
                              "t.OnEnable"}));
  Journal().clear();
  Frames(1, 0.02);
  // Each phase finishes for all components before the next begins, and within a phase the older
  // component goes first.
  EXPECT_EQ(Journal(), (Hooks{"t.FixedUpdate", "kid.FixedUpdate", "t.Update", "kid.Update", "t.LateUpdate",
                              "kid.LateUpdate"}));
}

TEST_F(HookOrderTest, InactiveObjectAwakesOnFirstActivationOnly) {
  SceneObject* o = engine.CreateObject("A");
  o->SetActive(false);
  o->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(Journal().empty());
  o->SetActive(true);
  o->SetActive(false);
  o->SetActive(true);
  Frames(1);
  // Two activations give one Awake and two OnEnable. Start waits for the next frame and comes
  // once.
  EXPECT_EQ(Journal(), (Hooks{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start"}));
}

TEST_F(HookOrderTest, ChildrenFollowTheirParentsActivation) {
  SceneObject* parent = engine.CreateObject("P");
  parent->SetActive(false);
  // Under an inactive parent the new child is inactive in the hierarchy though its own flag is on,
  // so its label can be set before Awake.
  SceneObject* child = engine.CreateObject("C", parent);
  child->AddComponent<Recorder>()->label = "child";
  SceneObject* hidden = engine.CreateObject("H", parent);
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>()->label = "hidden";

  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(Journal().empty());

  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_FALSE(hidden->activeInHierarchy());
  // Deactivating the parent leaves the child's own flag alone, so the child comes back when the
  // parent does. The hidden one never wakes, because its own flag is off.
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Journal(), (Hooks{"child.Awake", "child.OnEnable", "child.OnDisable"}));

  // Moving an object under an inactive parent deactivates it too.
  SceneObject* loose = engine.CreateObject("L");
  loose->AddComponent<Recorder>()->label = "loose";
  Journal().clear();
  loose->SetParent(parent);
  EXPECT_FALSE(loose->activeInHierarchy());
  // The hook is written inside SetParent itself, as no frame has run since the journal was
  // cleared.
  EXPECT_EQ(Journal(), (Hooks{"loose.OnDisable"}));
}

TEST_F(HookOrderTest, DisabledComponentAwakesButIsNeitherEnabledNorUpdated) {
  SceneObject* tmpl = engine.CreateObject("T");
  tmpl->SetActive(false);
  auto* r = tmpl->AddComponent<Recorder>();
  // The enabled flag is copied with the component, so the clone starts out disabled as well.
  r->SetEnabled(false);
  SceneObject* copy = engine.Instantiate(*tmpl);
  copy->SetActive(true);
  Frames(3);
  // The template stays inactive throughout, so this Awake is the copy's. Both carry the label "r".
  EXPECT_EQ(Journal(), (Hooks{"r.Awake"}));
  Journal().clear();
  auto* rc = copy->GetComponent<Recorder>();
  rc->recordFrames = true;
  rc->SetEnabled(true);
  Frames(1, 0.02);
  // Start was held back for the three frames in which the component was disabled, and comes in the
  // first frame after it is enabled.
  EXPECT_EQ(Journal(), (Hooks{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  Journal().clear();
  rc->SetEnabled(false);
  Frames(1, 0.02);
  EXPECT_EQ(Journal(), (Hooks{"r.OnDisable"}));
}

TEST_F(HookOrderTest, CloneAwakensEveryComponentInTreeOrderAfterTheCopyIsComplete) {
  class Peeker : public Component {
    VT_COMPONENT(Peeker)
   public:
    Ref<Recorder> other;
    // Visiting the field is what lets a clone copy the reference and point it at the copied
    // component.
    void Reflect(FieldVisitor& v) override { v.Field("other", other); }
    // At Awake the referenced component of the copy must already hold its copied fields.
    void Awake() override { Journal().push_back("peek.Awake sees " + (other ? other->label : std::string("nothing"))); }
  };
  SceneObject* tmpl = engine.CreateObject("T");
  tmpl->SetActive(false);
  tmpl->AddComponent<Recorder>()->label = "root";
  SceneObject* kid = engine.CreateObject("K", tmpl);
  kid->AddComponent<Recorder>()->label = "kid";
  // The target lies inside the template, so in the clone this must lead to the copy's own root.
  kid->AddComponent<Peeker>()->other = tmpl->GetComponent<Recorder>();

  SceneObject* copy = engine.Instantiate(*tmpl);
  EXPECT_TRUE(Journal().empty()) << "the template is inactive, so is its copy";
  copy->SetActive(true);
  // Each component gets Awake and OnEnable as a pair before the next one, parents before children
  // and components in the order they were added.
  EXPECT_EQ(Journal(), (Hooks{"root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable", "peek.Awake sees root"}));
  Journal().clear();
  Frames(1);
  EXPECT_EQ(Journal(), (Hooks{"root.Start", "kid.Start"}));
}

TEST_F(HookOrderTest, DestroyIsDeferredToTheEndOfTheFrame) {
  class Killer : public Component {
    VT_COMPONENT(Killer)
   public:
    Ref<SceneObject> victim;
    void Update() override {
      // The handle yields null once the victim is really gone, so later frames would do nothing
      // here.
      if (SceneObject* v = victim.get()) {
        Destroy(v);
        Journal().push_back(std::string("after destroy the victim ") + (victim ? "still exists" : "is gone"));
      }
    }
  };
  SceneObject* victim = engine.CreateObject("V");
  auto* r = victim->AddComponent<Recorder>();
  r->recordFrames = true;
  SceneObject* child = engine.CreateObject("VC", victim);
  child->SetActive(false);
  child->AddComponent<Recorder>()->label = "child";
  child->SetActive(true);
  Ref<SceneObject> handle = victim;
  Ref<Recorder> childHandle = child->GetComponent<Recorder>();
  engine.CreateObject("K")->AddComponent<Killer>()->victim = victim;
  // At 0.01 s no physics step is due, so no FixedUpdate is expected in the list.
  Frames(1, 0.01);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  // The victim still gets LateUpdate after the Destroy call. The teardown then goes parent first,
  // with OnDisable directly before OnDestroy on each object.
  EXPECT_EQ(Journal(), (Hooks{"r.Awake", "r.OnEnable", "child.Awake", "child.OnEnable", "r.Start", "child.Start",
                              "r.Update", "after destroy the victim still exists", "r.LateUpdate", "r.OnDisable",
                              "r.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
}

TEST_F(HookOrderTest, ExecutionOrderComesBeforeCreationOrder) {
  auto* r = engine.CreateObject("A")->AddComponent<Recorder>();
  r->recordFrames = true;
  engine.CreateObject("B")->AddComponent<Early>();
  // This frame uses up Start. Together the two frames last 0.002 s, too short for a physics step,
  // which leaves only Update and LateUpdate to compare.
  Frames(1, 0.001);
  Journal().clear();
  Frames(1, 0.001);
  EXPECT_EQ(Journal(), (Hooks{"early", "r.Update", "r.LateUpdate"}));
}

}  // namespace
}  // namespace vt::test
