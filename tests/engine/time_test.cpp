// Engine time, physics steps, timed calls and routines.

#include "tests/engine/engine_fixture.h"

namespace vt::test {
namespace {

using Hooks = std::vector<std::string>;

// Drives the engine with chosen frame lengths and checks what the clock lets through: physics
// steps, calls scheduled by name and coroutines. StepCounter counts hooks directly, while the
// Recorder and Waiter components write to the shared journal, where the order of entries matters
// as much as their number. Many expectations depend on exact frame numbers, so frames spent on
// set-up count too. Setting the time scale to 0 freezes scaled time but not the frames themselves,
// and several tests rely on that difference.
class StepCounter : public Component {
  VT_COMPONENT(StepCounter)
 public:
  void FixedUpdate() override { ++steps; }
  void Update() override { ++frames; lastDelta = Time::deltaTime; }
  int steps = 0;
  int frames = 0;
  float lastDelta = -1;
};

class TimeTest : public EngineTest {
 protected:
  // Returns a recorder that has already started, with an empty journal. This costs one frame of
  // 1/60 s, which counts towards later frame numbers, and clearing drops earlier entries of other
  // recorders as well.
  Recorder* MakeRecorder(const char* label = "r") {
    SceneObject* o = engine.CreateObject(label);
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    o->SetActive(true);
    Frames(1);  // past Start
    Journal().clear();
    return r;
  }
};

TEST_F(TimeTest, FixedStepsFollowScaledTimeAndAreCappedAfterALongFrame) {
  auto* c = engine.CreateObject("S")->AddComponent<StepCounter>();
  Frames(1, 0.1);
  // 0.1 s at 0.02 s per step makes 5 steps.
  EXPECT_EQ(c->steps, 5);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);

  Time::timeScale = 0;
  Frames(10, 0.1);
  EXPECT_EQ(c->steps, 5) << "no physics steps while paused";
  EXPECT_EQ(c->frames, 11) << "Update still runs while paused";
  EXPECT_EQ(c->lastDelta, 0.0f);
  Time::timeScale = 1;

  // A 3 s hitch counts as 0.25 s: 12.5 steps are due, 8 run now and the rest next frame.
  const double before = Time::time;
  Frames(1, 3.0);
  EXPECT_NEAR(Time::time - before, 0.25, 1e-9);
  EXPECT_EQ(c->steps, 5 + 8);
  Frames(1, 0.0);
  // A frame of zero length still works off the backlog: of the 12.5 steps due, 8 have run, 4 run
  // now and half a step stays over.
  EXPECT_EQ(c->steps, 5 + 12);
  // Unscaled time takes in the ten paused frames and the full 3 s of the hitch: neither the pause
  // nor the 0.25 s limit applies to it.
  EXPECT_NEAR(Time::unscaledTime, 0.1 + 1.0 + 3.0, 1e-9);
}

TEST_F(TimeTest, TimedCallsRunByDueTimeThenSchedulingOrder) {
  Recorder* a = MakeRecorder("a");
  Recorder* b = MakeRecorder("b");
  b->Invoke("Pong", 0.5f);
  a->Invoke("Ping", 0.5f);
  // Scheduled third but due first, so it runs ahead of the calls due at 0.5 s. Those keep the
  // order in which they were scheduled, even across components.
  a->Invoke("Pong", 0.2f);
  b->Invoke("Ping", 0.5f);
  EXPECT_TRUE(a->IsInvoking("Ping"));
  Frames(40);
  EXPECT_EQ(Journal(), (Hooks{"a.Pong", "b.Pong", "a.Ping", "b.Ping"}));
  EXPECT_FALSE(a->IsInvoking());
}

TEST_F(TimeTest, RepeatingCallsKeepTheirRhythmAndCancelByName) {
  Recorder* r = MakeRecorder();
  r->InvokeRepeating("Ping", 0.1f, 0.25f);
  r->Invoke("Pong", 0.3f);
  r->Invoke("Pong", 0.4f);  // several pending calls of one name coexist
  Frames(60);               // 1 s: Ping at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Ping"), 4);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Pong"), 2);
  r->Invoke("Pong", 1.0f);
  r->CancelInvoke("Ping");
  EXPECT_FALSE(r->IsInvoking("Ping"));
  EXPECT_TRUE(r->IsInvoking("Pong"));
  Journal().clear();
  // Half a second is enough for two more Pings had they not been cancelled, and too short for the
  // Pong due after 1 s.
  Frames(30);
  EXPECT_TRUE(Journal().empty());
  r->CancelInvoke();
  EXPECT_FALSE(r->IsInvoking());
}

TEST_F(TimeTest, TimedCallsFreezeWhilePausedFireWhileInactiveAndDieWithTheObject) {
  Recorder* r = MakeRecorder();
  r->Invoke("Ping", 0.1f);
  Time::timeScale = 0;
  Frames(120);
  EXPECT_TRUE(Journal().empty());
  Time::timeScale = 1;
  r->gameObject()->SetActive(false);
  // Removes the OnDisable entry that the deactivation has just written, so only the timed call is
  // left to compare.
  Journal().clear();
  Frames(10);
  EXPECT_EQ(Journal(), (Hooks{"r.Ping"}));

  Recorder* doomed = MakeRecorder("d");
  doomed->InvokeRepeating("Ping", 0.05f, 0.05f);
  engine.Destroy(doomed->gameObject());
  Frames(30);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "d.Ping"), 0);
  // The repeating call has to be removed with its object, not merely skipped whenever it comes
  // due.
  EXPECT_EQ(engine.invokes().pendingCount(), 0);
}

// Routines that write their progress to the journal.
class Waiter : public Component {
  VT_COMPONENT(Waiter)
 public:
  bool flag = false;
  Routine Seconds() {
    Journal().push_back("seconds start");
    co_await WaitSeconds(0.45f);
    Journal().push_back("seconds " + std::to_string(Time::frameCount));
  }
  Routine Frames3() {
    co_await WaitFrames(3);
    Journal().push_back("frames " + std::to_string(Time::frameCount));
  }
  Routine Steps() {
    co_await WaitFixedSteps(2);
    Journal().push_back("steps " + std::to_string(Time::fixedStepCount));
  }
  Routine Until() {
    // The condition reads a member through this, so the component has to outlive the wait.
    // Routines end with their object, which ensures that.
    co_await WaitUntil([this] { return flag; });
    Journal().push_back("until");
  }
  Routine Child() {
    co_await WaitFrames(1);
    Journal().push_back("child");
  }
  Routine Parent() {
    // Waits for the whole of the child routine, then goes on in the same frame in which it ends.
    co_await Child();
    Journal().push_back("parent");
  }
  Routine ZeroSeconds() {
    co_await WaitSeconds(0);
    Journal().push_back("zero seconds");
  }
  Routine Realtime() {
    co_await WaitSecondsRealtime(0.05f);
    Journal().push_back("realtime");
  }
  Routine Forever() {
    // The destructor runs when the coroutine's frame is destroyed, so its entry proves that a
    // stopped routine is released and not just left unresumed.
    struct Local {
      ~Local() { Journal().push_back("forever cleaned up"); }
    } local;
    while (true) co_await NextFrame();
  }
};

TEST_F(TimeTest, RoutinesResumeForEachKindOfWait) {
  auto* w = engine.CreateObject("W")->AddComponent<Waiter>();
  Frames(1, 0.1);  // frame 1
  w->StartRoutine(w->Seconds());
  w->StartRoutine(w->Frames3());
  w->StartRoutine(w->Steps());
  w->StartRoutine(w->Until());
  w->StartRoutine(w->Parent());
  EXPECT_EQ(Journal(), (Hooks{"seconds start"})) << "a routine runs at once to its first wait";
  Frames(3, 0.1);  // frames 2..4, 0.3 s, 15 steps
  w->flag = true;
  Frames(3, 0.1);  // frames 5..7
  // The routines start after frame 1, at 0.1 s and step 5. Two more steps make 7, in frame 2;
  // three frames on is frame 4; the flag set after frame 4 is seen in frame 5; and 0.1 + 0.45 =
  // 0.55 s is first passed in frame 6, at 0.6 s.
  EXPECT_EQ(Journal(), (Hooks{"seconds start", "steps 7", "child", "parent", "frames 4", "until", "seconds 6"}));
}

TEST_F(TimeTest, PausedRoutinesWaitOnlyForUnscaledWaits) {
  auto* w = engine.CreateObject("W")->AddComponent<Waiter>();
  Time::timeScale = 0;
  w->StartRoutine(w->Seconds());
  w->StartRoutine(w->Steps());
  w->StartRoutine(w->Realtime());
  // Half a second of real time passes, ample for the 0.05 s realtime wait, while scaled time and
  // the physics steps stand still.
  Frames(30);
  EXPECT_EQ(Journal(), (Hooks{"seconds start", "realtime"}));
}

TEST_F(TimeTest, FrozenTimeHoldsEvenZeroDelayCallsAndWaitsUntilTheClockMoves) {
  Recorder* r = MakeRecorder();  // frame 1
  auto* w = engine.CreateObject("W")->AddComponent<Waiter>();
  Time::timeScale = 0;
  r->Invoke("Ping", 0);
  w->StartRoutine(w->ZeroSeconds());
  w->StartRoutine(w->Frames3());
  Frames(5);  // frames 2..6
  EXPECT_EQ(Journal(), (Hooks{"frames 4"})) << "frame waits still run";
  Journal().clear();
  Time::timeScale = 1;
  Frames(1);
  // Within one frame, due timed calls run before waiting routines resume.
  EXPECT_EQ(Journal(), (Hooks{"r.Ping", "zero seconds"})) << "both in the first frame that moves the clock";

  // A fast repeating call that fell behind does not catch up while paused.
  Journal().clear();
  r->InvokeRepeating("Pong", 0, 0.001f);
  Frames(2);
  Time::timeScale = 0;
  Frames(3);
  // Two frames span about 33 intervals of 1 ms, yet the call runs once per frame. The overdue rest
  // must not fire during the pause.
  EXPECT_EQ(Journal(), (Hooks{"r.Pong", "r.Pong"}));
}

TEST_F(TimeTest, RoutinesRunWhileInactiveAndEndWithTheirObjectOrWhenStopped) {
  auto* w = engine.CreateObject("W")->AddComponent<Waiter>();
  w->gameObject()->SetActive(false);
  w->StartRoutine(w->Frames3());
  Frames(4);
  // The three-frame wait completes although the object is inactive: deactivation stops the frame
  // hooks, not the routines.
  EXPECT_EQ(Journal().size(), 1u);

  RoutineHandle h = w->StartRoutine(w->Forever());
  Frames(2);
  EXPECT_TRUE(engine.routines().IsRunning(h));
  w->StopRoutine(h);
  EXPECT_FALSE(engine.routines().IsRunning(h));
  // The clean-up happens inside StopRoutine, with no frame needed in between.
  EXPECT_EQ(Journal().back(), "forever cleaned up");

  w->StartRoutine(w->Forever());
  w->StartRoutine(w->Seconds());
  engine.Destroy(w->gameObject());
  Frames(60);
  EXPECT_EQ(engine.routines().liveCount(), 0);
  // "seconds start" was written after the first clean-up, so this last entry must come from the
  // second Forever routine, ended by the destruction of its object.
  EXPECT_EQ(Journal().back(), "forever cleaned up");
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "seconds start"), 1);
  EXPECT_EQ(std::count_if(Journal().begin(), Journal().end(),
                          [](const std::string& s) { return s.rfind("seconds ", 0) == 0 && s != "seconds start"; }),
            0) << "the routine of the destroyed object never finished its wait";
}

}  // namespace
}  // namespace vt::test
