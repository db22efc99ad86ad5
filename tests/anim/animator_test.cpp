// Animators: transitions on triggers, parameters and exit times, state names, events, the
// unscaled clock, and the dialog and button controllers the interface ships with.

#include "tests/anim/anim_fixture.h"

#include <algorithm>

namespace vt::test {
namespace {

// A power of two is exact in binary, so frame times add up without rounding error: 32 frames are
// exactly 0.5 s.
constexpr double kFrame = 1.0 / 64.0;

// What the interface toolkit's CanvasGroup offers the dialog controller: a reflected alpha.
class CanvasGroup : public Component {
  VT_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  void Reflect(FieldVisitor& v) override { v.Field("alpha", alpha); }
};

// Registers three clips by name before a test parses a controller, because an unknown clip name is
// a parse error. Motion is kept simple so that a position tells which state is playing and how far
// it is.
class AnimatorTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    Assets<AnimationClip>::Put("t_idle", MakeClip(R"({"wrap": "loop", "length": 1, "curves": [
        {"property": "position.y", "keys": [[0, 0], [0.5, 1], [1, 0]]}]})", "t_idle"));
    // Rises to 5 in 0.5 s, with an event exactly at the end, where an off-by-one in the timing
    // would lose or repeat it.
    Assets<AnimationClip>::Put("t_jump", MakeClip(R"({"length": 0.5, "curves": [
        {"property": "position.y", "keys": [[0, 0], [0.5, 5]]}],
        "events": [{"time": 0.5, "function": "Hit", "int": 7}]})", "t_jump"));
    Assets<AnimationClip>::Put("t_run", MakeClip(R"({"wrap": "loop", "length": 0.5, "curves": [
        {"property": "position.x", "keys": [[0, 2]]}]})", "t_run"));
  }
  void TearDown() override {
    // The registries are reached through static calls, not through the fixture, so their content
    // has to be removed here to keep it out of the next test.
    Assets<AnimationClip>::Clear();
    Assets<AnimatorController>::Clear();
    AnimTest::TearDown();
  }
  // For JSON that must parse cleanly. The message after << is evaluated only when the check fails,
  // so errors.front() is not reached with an empty list.
  Animator* MakeAnimator(const std::string& json, const std::string& name = "test") {
    std::vector<std::string> errors;
    auto ctrl = AnimatorController::FromJson(Json::parse(json), name, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return MakeAnimator(AssetRef<AnimatorController>(ctrl, name));
  }
  // The object stays inactive while it is assembled, so the animator wakes with its controller
  // already set. Each call overwrites object, so Y() reads the animator made last.
  Animator* MakeAnimator(const AssetRef<AnimatorController>& ctrl) {
    object = engine.CreateObject("Animated");
    object->SetActive(false);
    object->AddComponent<Probe>();
    auto* a = object->AddComponent<Animator>();
    a->controller = ctrl;
    object->SetActive(true);
    return a;
  }
  float Y() const { return object->transform().localPosition().y; }
  SceneObject* object = nullptr;
};

// At 64 frames a second the blend from Idle to Run takes 8 frames, the jump 32 and the landing 16.
// Run returns to Idle without a blend, and Jump can be entered from any state.
constexpr const char* kMachine = R"({
  "parameters": {"Jump": "trigger", "speed": "float"},
  "entry": "Idle",
  "states": [
    {"name": "Idle", "clip": "t_idle",
     "transitions": [{"to": "Run", "conditions": [{"param": "speed", "op": "greater", "value": 0.5}], "duration": 0.125}]},
    {"name": "Run", "clip": "t_run",
     "transitions": [{"to": "Idle", "conditions": [{"param": "speed", "op": "less", "value": 0.5}]}]},
    {"name": "Jump", "clip": "t_jump", "transitions": [{"to": "Land", "exitTime": 1}]},
    {"name": "Land", "tween": {"duration": 0.25, "tracks": [{"property": "move", "from": [0, 1, 0], "to": [0, 0, 0]}]},
     "events": [{"at": 1, "function": "Tag", "string": "landed"}],
     "transitions": [{"to": "Idle", "exitTime": 1}]}
  ],
  "anyState": [{"to": "Jump", "trigger": "Jump"}]
})";

// One long scenario: each block starts in the state where the previous one left the machine, so
// blocks cannot be reordered or removed on their own.
TEST_F(AnimatorTest, TriggersParametersAndExitTimesMoveTheMachineAndNameItsState) {
  Animator* a = MakeAnimator(kMachine);
  Frames(1, kFrame);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // A trigger that is reset before the animator looks does nothing.
  a->SetTrigger("Jump");
  a->ResetTrigger("Jump");
  Frames(1, kFrame);
  EXPECT_TRUE(a->IsInState("Idle"));

  a->SetTrigger("Jump");
  Frames(1, kFrame);
  EXPECT_TRUE(a->IsInState("Jump"));
  // The frame that enters Jump already advances it: 1 + 15 frames are 0.25 s, half of the clip.
  Frames(15, kFrame);
  EXPECT_NEAR(a->currentStateNormalizedTime(), 0.5f, 1e-4f) << "the trigger was used up, the jump did not restart";
  // The jump ends at 0.5 s; its end event fires once; the exit time takes it on to Land,
  // whose own exit time leads back to Idle.
  Journal().clear();
  // Sixteen more frames reach the end of the jump; the seventeenth leaves room for the step to
  // Land.
  Frames(17, kFrame);
  EXPECT_TRUE(a->IsInState("Land"));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Hit7"}));
  // Land lasts 16 frames. The journal is not cleared in between, so the check below also shows
  // that Hit did not fire again.
  Frames(17, kFrame);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Hit7", "landed"}));

  a->SetFloat("speed", 1);
  Frames(1, kFrame);
  EXPECT_TRUE(a->IsInState("Run"));
  // During a blend the state reported is already the target.
  EXPECT_TRUE(a->IsInTransition());
  // The blend lasts 0.125 s, or 8 frames. Once it is over, x must be exactly 2, with nothing of
  // Idle mixed in.
  Frames(8, kFrame);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(object->transform().localPosition().x, 2);
  a->SetFloat("speed", 0);
  Frames(1, kFrame);
  EXPECT_TRUE(a->IsInState("Idle")) << "the condition is checked every frame";

  a->Play("Land", 0.5f);
  // Checked before any frame runs: Play switches the state at once, while a trigger waits for the
  // next update.
  EXPECT_TRUE(a->IsInState("Land"));
  Frames(1, kFrame);
  // Land moves from 1 to 0 in 0.25 s, so its middle is 0.5 and one frame takes off 4 / 64, giving
  // 0.4375.
  EXPECT_NEAR(Y(), 0.5f - 4 * kFrame, 1e-3f) << "Play starts at the given fraction";

  logs.clear();
  // Unknown names are logged and otherwise ignored. Two frames after starting at one half, Land is
  // still short of its exit time.
  a->SetTrigger("Leap");
  a->Play("Nowhere");
  Frames(1, kFrame);
  EXPECT_TRUE(Logged("no parameter \"Leap\""));
  EXPECT_TRUE(Logged("no state \"Nowhere\""));
  EXPECT_TRUE(a->IsInState("Land"));
}

// A condition stays true from frame to frame while a trigger is used up, so only the trigger may
// lead back into the state that is already playing.
TEST_F(AnimatorTest, AnyStateTransitionsReenterTheirStateOnlyOnATrigger) {
  Animator* a = MakeAnimator(R"({"parameters": {"Go": "trigger", "on": "bool"}, "states": [
      {"name": "A", "clip": "t_idle"}, {"name": "B", "clip": "t_idle"}],
      "anyState": [{"to": "A", "trigger": "Go"}, {"to": "B", "conditions": [{"param": "on", "op": "true"}]}]})");
  a->SetBool("on", true);
  Frames(32, kFrame);
  EXPECT_TRUE(a->IsInState("B"));
  // 32 frames are half of the one-second clip. Had B been entered anew each frame, the time would
  // stay near 1 / 64.
  EXPECT_NEAR(a->currentStateNormalizedTime(), 0.5f, 1e-4f) << "B was entered once, not every frame";
  // The flag must go first, or the transition to B would pull the machine out of A again.
  a->SetBool("on", false);
  a->SetTrigger("Go");
  // Lets A run for a quarter of its length, so that the restart by the second trigger is visible
  // as a jump back to 1 / 64.
  Frames(16, kFrame);
  a->SetTrigger("Go");
  Frames(1, kFrame);
  EXPECT_TRUE(a->IsInState("A"));
  EXPECT_NEAR(a->currentStateNormalizedTime(), 1 / 64.0f, 1e-4f) << "a trigger restarts the state it leads to";
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTimeIsPausedAndEnablingRestartsTheEntryState) {
  Animator* scaled = MakeAnimator(kMachine);
  // The second MakeAnimator call replaces object, so the first one is remembered here.
  SceneObject* scaledObject = object;
  Animator* unscaled = MakeAnimator(kMachine);
  unscaled->updateMode = UpdateMode::kUnscaled;
  scaled->SetTrigger("Jump");
  unscaled->SetTrigger("Jump");
  // The time scale is a static that outlives the animators, which is why it is put back to 1
  // further down.
  Time::timeScale = 0;
  Frames(16, kFrame);
  // 16 frames are 0.25 s of a rise to 5 in 0.5 s, hence 2.5.
  EXPECT_NEAR(Y(), 2.5f, 1e-3f);
  EXPECT_EQ(scaledObject->transform().localPosition().y, 0) << "a scaled animator entered Jump but did not move";
  EXPECT_TRUE(scaled->IsInState("Jump"));
  Time::timeScale = 1;

  // No frame runs between here and the check, so enabling alone takes the animator from Jump back
  // to its entry state.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_TRUE(unscaled->IsInState("Idle"));
}

// Covers the order MakeAnimator avoids: the component is awake before it has a controller. Three
// frames must log the complaint once, not three times, and a controller set later must be picked
// up on the next frame.
TEST_F(AnimatorTest, AControllerHandedOverAfterWakingStartsAtItsEntryState) {
  object = engine.CreateObject("Late");
  auto* a = object->AddComponent<Animator>();
  Frames(3, kFrame);
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                          [](const std::string& l) { return l.find("without a controller") != std::string::npos; }),
            1);
  std::vector<std::string> errors;
  a->controller = AssetRef<AnimatorController>(AnimatorController::FromJson(Json::parse(kMachine), "late", errors), "late");
  Frames(1, kFrame);
  EXPECT_TRUE(a->IsInState("Idle"));
  a->SetTrigger("Jump");
  Frames(1, kFrame);
  EXPECT_TRUE(a->IsInState("Jump"));
}

// Runs the controllers loaded by name from the assets instead of JSON written in the test, so a
// change to those files can fail these tests.
class DialogTest : public AnimatorTest {
 protected:
  // Returns the object still inactive; the test activates it, as opening a dialog does.
  // CanvasGroup is there for the fading alpha and Probe for the DeactiveBox operation.
  Animator* MakeDialog(const char* controller) {
    auto ctrl = AssetRef<AnimatorController>::Named(controller);
    EXPECT_TRUE(ctrl) << "assets/animators/" << controller << ".json";
    object = engine.CreateObject("Dialog");
    object->SetActive(false);
    group = object->AddComponent<CanvasGroup>();
    object->AddComponent<Probe>();
    auto* a = object->AddComponent<Animator>();
    a->controller = ctrl;
    a->updateMode = UpdateMode::kUnscaled;
    return a;
  }
  float Scale() const { return object->transform().localScale().x; }
  // Runs frames and returns the largest scale seen.
  float Run(int frames) {
    float peak = 0;
    // Steps one frame at a time because an overshoot lies between the end points and would be
    // missed by looking only at the last frame. The peak starts from 0 on every call.
    for (int i = 0; i < frames; ++i) {
      Frames(1, 1.0 / 60.0);
      peak = std::max(peak, Scale());
    }
    return peak;
  }
  CanvasGroup* group = nullptr;
};

// With the time scale at 0, only the unscaled clock can move the dialog. The second round uses the
// same object to show that a dialog hidden by its own closing can be opened again.
TEST_F(DialogTest, DialogsPopOpenAndCloseDuringAPauseAndHideAtTheEnd) {
  Animator* a = MakeDialog("dialog");
  Time::timeScale = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first opening" : "opened again after closing");
    object->SetActive(true);
    a->SetTrigger("TriOpen");
    Frames(1, 1.0 / 60.0);
    EXPECT_TRUE(a->IsInState("Open"));
    // One frame in, scale and alpha must still be near their starting values; a dialog that
    // appeared at full size would fail here.
    EXPECT_LT(Scale(), 0.8f);
    EXPECT_LT(group->alpha, 0.3f);
    const float peak = Run(20);
    EXPECT_GT(peak, 1.04f) << "the pop overshoots";
    EXPECT_LE(peak, 1.0501f);
    EXPECT_TRUE(a->IsInState("Shown"));
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    Journal().clear();
    a->SetTrigger("TriClose");
    // 20 frames are a third of a second, enough for the closing to finish and call DeactiveBox,
    // which deactivates the object.
    Run(20);
    EXPECT_FALSE(object->activeSelf()) << "closed dialogs hide themselves";
    EXPECT_EQ(Journal(), (std::vector<std::string>{"DeactiveBox"}));
    // The end pose is still applied although the object hides itself at the end.
    EXPECT_NEAR(Scale(), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
  }
  // Unknown triggers and states are reported through the log, so an empty log shows that the names
  // used here match the controller.
  EXPECT_TRUE(logs.empty()) << ::testing::PrintToString(logs);
  Time::timeScale = 1;
}

TEST_F(DialogTest, ButtonsPulseOnTriPlayAndSettleOnTriIdle) {
  Animator* a = MakeDialog("button_pulse");
  object->SetActive(true);
  Frames(1, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(Scale(), 1);
  a->SetTrigger("TriPlay");
  EXPECT_GT(Run(30), 1.1f);
  // Run measures a new peak, so passing 1.1 again needs another pulse after the first 30 frames.
  EXPECT_GT(Run(48), 1.1f) << "the pulse loops";
  a->SetTrigger("TriIdle");
  Run(12);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_NEAR(Scale(), 1, 1e-4f);
  EXPECT_TRUE(logs.empty()) << ::testing::PrintToString(logs);
}

// Each case pairs one mistake with a piece of the message it must produce. Parsing reports
// mistakes in the list and still returns a controller, never null.
TEST_F(AnimatorTest, BadControllerDataIsReportedAndLeftOut) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"states": []})", "needs a list of \"states\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})", "\"to\" must name a state"},
      {R"({"parameters": {"x": "bool"}, "states": [{"name": "A"}], "anyState": [{"to": "A", "trigger": "x"}]})",
       "must name a trigger parameter"},
      {R"({"parameters": {"x": "vector"}, "states": [{"name": "A"}]})", "needs a type"},
      {R"({"states": [{"name": "A", "clip": "no_such_clip"}]})", "unknown clip"},
      {R"({"states": [{"name": "A", "tween": {"duration": 1, "tracks": [{"property": "wobble", "to": 1}]}}]})",
       "\"property\" is scale"},
      {R"({"states": [{"name": "A", "tween": {"duration": 1, "tracks": [{"property": "scale", "from": 1, "to": [1, 2]}]}}]})",
       "same number of values"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "unique \"name\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "needs a trigger, conditions or an exit time"},
      {R"({"entry": "Z", "states": [{"name": "A"}]})", "\"entry\" must name a state"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    auto ctrl = AnimatorController::FromJson(Json::parse(c.json), "bad", errors);
    ASSERT_NE(ctrl, nullptr);
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // One mistake may lead to several messages; it is enough that one of them contains the
    // expected text.
    for (const std::string& e : errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << ::testing::PrintToString(errors);
  }
  // A machine made from bad data still runs without crashing.
  std::vector<std::string> errors;
  auto ctrl = AnimatorController::FromJson(Json::parse(R"({"states": [{"name": "A", "clip": "gone"}]})"), "bad", errors);
  // Uses the overload that takes a finished controller, since the one that takes JSON expects no
  // errors. The state with the missing clip is kept and can be entered.
  Animator* a = MakeAnimator(AssetRef<AnimatorController>(ctrl, "bad"));
  Frames(5, kFrame);
  EXPECT_TRUE(a->IsInState("A"));
}

}  // namespace
}  // namespace vt::test
