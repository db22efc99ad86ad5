// What moves on the run's HUD, ticked frame by frame: the counters count up to what game code
// writes, the multiplier pops without touching its text, the booster meter lights its segments
// and swings its arrow for every level, and dialogs end shown or hidden even with the game
// paused.

#include "core/modules.h"
#include "core/register_game.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "ui/dialog_motion.h"
#include "ui/hud_booster_meter.h"
#include "ui/hud_count_up.h"
#include "ui/hud_guide.h"
#include "ui/hud_hoverboard_reminder.h"
#include "ui/hud_pop.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace {

// Drives HUD and dialog components on a real engine at a fixed sixtieth of a second per frame, so
// waits given in frames convert straight to time: 60 frames are one second. HudMotionTest owns the
// engine and the animation system, and its helpers also serve the fixtures derived from it for the
// booster meter and the dialogs. A test writes a value or calls a component, ticks some frames,
// then reads back text, scale, colour, rotation or active state. Time, Input and Modules are
// shared by the whole process, so they are reset or restored around the tests.
constexpr double kFrame = 1.0 / 60.0;

class HudMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    Time::Reset();
    Input::Reset();
    engine.AddSystem(&animation);
  }
  void TearDown() override {
    // The system goes before the engine, which still calls its systems while tearing down.
    engine.RemoveSystem(&animation);
    Time::Reset();
  }
  // Input::BeginFrame comes before each tick, so events fed between two calls belong to the frame
  // that follows.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      engine.Tick(kFrame);
    }
  }
  Text* Label(const std::string& value) {
    SceneObject* o = engine.CreateObject("Label");
    auto* t = o->AddComponent<Text>();
    t->SetText(value);
    return t;
  }
  // Members are destroyed in reverse order, so the animation system dies before the engine that
  // was handed its address; TearDown has to unregister it first.
  Engine engine;
  AnimationSystem animation;
};

// std::stoll throws when the text does not start with a number, so this is for labels that hold a
// count, not for words such as "BUY".
long long Number(const Text* t) { return std::stoll(t->text); }

TEST_F(HudMotionTest, CountersCountUpToWhatGameCodeWrites) {
  Text* coins = Label("0");
  auto* counter = coins->gameObject()->AddComponent<HudCountUp>();
  counter->seconds = 0.5f;
  // One frame passes with "0" on the label, so that 120 arrives as a change and not as the first
  // value.
  Frames(1);
  coins->SetText("120");
  Frames(1);
  EXPECT_LT(Number(coins), 120) << "the new value is counted to, not jumped to";
  long long last = Number(coins);
  bool popped = false;
  // Forty frames are about 0.67 s, longer than the 0.5 s count, which leaves time for the pop to
  // settle back to scale 1 as well.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    EXPECT_GE(Number(coins), last) << "the count never goes back";
    last = Number(coins);
    // The pop is gone by the end of the loop, so the scale has to be sampled on every frame to
    // catch it.
    popped |= coins->transform().localScale().x > 1.05f;
  }
  EXPECT_EQ(coins->text, "120");
  EXPECT_TRUE(popped);
  EXPECT_FLOAT_EQ(coins->transform().localScale().x, 1);

  // A second gain in the middle of a count starts from what is on screen.
  coins->SetText("130");
  // Five frames are about 0.08 s of the 0.5 s count, so the label is still between 120 and 130
  // when 200 is written. The lower bound below, 130 - 10, is the 120 the count left from: falling
  // back to 0 would fail it.
  Frames(5);
  coins->SetText("200");
  Frames(1);
  EXPECT_GE(Number(coins), 130 - 10);
  EXPECT_LT(Number(coins), 200);
  Frames(40);
  EXPECT_EQ(coins->text, "200");

  // A run's reset and words are shown as they are, at once.
  struct Case {
    const char* text;
  } cases[] = {{"0"}, {"BUY"}, {"-5"}};
  // The cases run on one label, so "0" is a drop from 200, "BUY" follows a number and "-5" follows
  // a word. A single frame is allowed for each, which leaves no room for counting.
  for (const Case& c : cases) {
    coins->SetText(c.text);
    Frames(1);
    EXPECT_EQ(coins->text, c.text);
  }
}

TEST_F(HudMotionTest, TheMultiplierPopsAndLeavesItsTextToTheGame) {
  Text* multiplier = Label("x1");
  // The colour is fixed before the pop is added, so the checks below can tell the flash from the
  // label's own colour.
  multiplier->color = {1, 1, 1, 1};
  auto* pop = multiplier->gameObject()->AddComponent<HudPop>();
  Frames(1);
  EXPECT_FALSE(pop->popping());
  multiplier->SetText("x2");
  float peak = 1;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    // The largest scale may fall on any of the ten frames, so the maximum is kept instead of
    // reading the last one.
    peak = std::max(peak, multiplier->transform().localScale().x);
    EXPECT_EQ(multiplier->text, "x2");
  }
  EXPECT_GT(peak, 1.3f);
  EXPECT_NE(multiplier->color, (Color{1, 1, 1, 1})) << "it flashes";
  Frames(40);
  EXPECT_FALSE(pop->popping());
  EXPECT_FLOAT_EQ(multiplier->transform().localScale().x, 1);
  EXPECT_EQ(multiplier->color, (Color{1, 1, 1, 1})) << "back to its own colour";
}

// A meter shaped as the HUD's: seven segments, seven highlights, the arrow.
class BoosterMeterTest : public HudMotionTest {
 protected:
  // Lit finds the groups by child index, so Segments must be created first (child 0) and
  // Highlights second (child 1). The frame is not a child of the root, so hiding the root does not
  // hide it, and the tests check both.
  void SetUp() override {
    HudMotionTest::SetUp();
    root = engine.CreateObject("backgroundMeter");
    for (const char* group : {"Segments", "Highlights"}) {
      SceneObject* g = engine.CreateObject(group, root);
      for (int i = 0; i < HudBoosterMeter::kSegments; ++i) {
        SceneObject* part = engine.CreateObject(std::string(group) + std::to_string(i), g);
        part->AddComponent<Image>();
        part->SetActive(false);
      }
    }
    arrow = engine.CreateObject("Arrow", root);
    frame = engine.CreateObject("frameScorebooster");
    frame->SetActive(false);
    meter = root->AddComponent<HudBoosterMeter>();
    meter->frame = frame;
    root->SetActive(false);
  }
  // Adds up activeSelf, which is 1 for a part that is switched on itself, whether or not the meter
  // above it is hidden.
  int Lit(int group) const {
    int n = 0;
    for (SceneObject* s : root->transform().GetChild(group)->transform().children()) n += s->activeSelf();
    return n;
  }
  SceneObject* root = nullptr;
  SceneObject* arrow = nullptr;
  SceneObject* frame = nullptr;
  HudBoosterMeter* meter = nullptr;
};

TEST_F(BoosterMeterTest, EachBoosterLevelLightsItsSegmentsAndTurnsTheArrow) {
  // Count n lights n - 1 segments and puts the arrow at 26.6 - 26.6 * (n - 1) degrees: for 5 that
  // is 4 lit and 26.6 - 106.4 = -79.8. Count 0 gives the same as 1, and 9 the same as 8.
  struct Case {
    int countScoreUse, lit;
    float degrees;
  } cases[] = {{1, 0, 26.6f}, {2, 1, 0}, {3, 2, -26.6f}, {5, 4, -79.8f}, {8, 7, -159.6f},
               // More uses than segments: the arrow stays at the end of the dial.
               {9, 7, -159.6f}, {0, 0, 26.6f}};
  // The meter is not reset between cases, so each starts from the one before; the final 0 has to
  // switch off the seven segments that 9 left lit.
  for (const Case& c : cases) {
    SCOPED_TRACE("booster count " + std::to_string(c.countScoreUse));
    meter->Show(c.countScoreUse);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_EQ(Lit(0), c.lit);
    EXPECT_EQ(Lit(1), c.lit) << "each lit segment has its highlight";
    // Two seconds let the arrow settle. Hiding returns the arrow to 0, so the meter's default
    // showSeconds has to outlast this wait.
    Frames(120);
    EXPECT_NEAR(meter->arrowAngle(), c.degrees, 0.05f);
    // Euler angles may come back a full turn away, -26.6 as 333.4 for example. The remainder by
    // 360 turns that difference of 360 into 0.
    EXPECT_NEAR(std::remainder(arrow->transform().localEulerAngles().z - c.degrees, 360.0f), 0, 0.05f);
  }
  // Each use turns the arrow one step along the dial, never the long way round.
  meter->Show(1);
  Frames(120);
  meter->Show(2);
  // Two frames catch the arrow on its way from 26.6 to 0; a turn the other way round would leave
  // that range.
  Frames(2);
  EXPECT_LT(meter->arrowAngle(), 26.6f);
  EXPECT_GT(meter->arrowAngle(), 0);
}

TEST_F(BoosterMeterTest, TheMeterHidesItselfAWhileAfterTheLastUse) {
  meter->showSeconds = 1;
  meter->Show(4);
  // With showSeconds at 1, the second use comes after 0.67 s. The next 40 frames reach 1.33 s from
  // the first use but only 0.67 s from the second, and 30 more pass the second's limit at 1.17 s.
  Frames(40);
  meter->Show(5);
  Frames(40);
  EXPECT_TRUE(root->activeSelf()) << "a use puts the hiding off";
  Frames(30);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(frame->activeSelf());
  EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles().z, 0) << "the arrow is back at rest";
  // Paused, the meter waits with the game.
  meter->Show(3);
  Time::timeScale = 0;
  // Two seconds of frames, twice showSeconds, pass with the time scale at 0.
  Frames(120);
  EXPECT_TRUE(root->activeSelf());
}

// The HUD's own guide panel, stepped the way the runner's guide steps it: a trigger on a key.
TEST_F(HudMotionTest, TheGuideShowsTheKeyToPressAndSwipesOnceThePointerIsUsed) {
  SceneObject* canvas = engine.CreateObject("Interface");
  LoadReport report;
  SceneObject* hud = BuildObject(Json{{"prefab", "ui/play_hud"}}, canvas, report, "play_hud", true);
  ASSERT_TRUE(hud && report.ok()) << report.Summary();
  SceneObject* panel = hud->FindDescendant("panelGameGuide");
  auto* popup = hud->FindDescendant("MessageRemid")->GetComponent<RectTransform>();
  const float popupY = popup->anchoredPosition.y;
  // No frame is ticked before the check below, so the pop-up has to move during the activation
  // itself; the same holds for its return when the panel is hidden.
  panel->SetActive(true);
  EXPECT_GT(popup->anchoredPosition.y, popupY + 80) << "the task pop-up makes room for the guide";
  auto* guide = panel->GetComponent<HudGuide>();
  SceneObject* arrow = panel->FindChild("ArrowGuide");
  const auto key = [&](const char* name) { return panel->FindDescendant(name); };
  const auto alpha = [&](const char* name) { return key(name)->GetComponent<CanvasGroup>()->alpha; };
  // Steps the lesson only through the animators: the old key gets TriIdle, the new one TriPlay,
  // and half a second passes. The guide is never told the key, so TaughtKey has to follow from
  // that. Pass nullptr as `from` for the first step.
  const auto teach = [&](const char* from, const char* to) {
    if (from) key(from)->GetComponent<Animator>()->SetTrigger("TriIdle");
    key(to)->GetComponent<Animator>()->SetTrigger("TriPlay");
    Frames(30);
  };

  teach(nullptr, "KeyLeft");
  EXPECT_EQ(guide->TaughtKey(), key("KeyLeft"));
  EXPECT_FLOAT_EQ(alpha("KeyLeft"), 1);
  EXPECT_LT(alpha("KeyRight"), 1) << "the other keys step back";
  EXPECT_GT(key("KeyLeft")->transform().localScale().x, 1.15f) << "the key to press is the large one";
  EXPECT_FLOAT_EQ(key("KeyRight")->transform().localScale().x, 1);
  EXPECT_FALSE(guide->showsSwipes());
  EXPECT_FALSE(arrow->activeSelf()) << "a desktop player is shown keys";

  teach("KeyLeft", "KeyRight");
  EXPECT_EQ(guide->TaughtKey(), key("KeyRight"));
  EXPECT_LT(alpha("KeyLeft"), 1);

  // A drag on the screen: the player moves with the pointer.
  Input::SetScreenSize({480, 800});
  // Press, move and release each get their own frame, so the guide can see the drag in progress.
  Input::FeedPointerDown({300, 400});
  Frames(1);
  Input::FeedPointerMove({200, 400});
  Frames(1);
  Input::FeedPointerUp({200, 400});
  Frames(1);
  EXPECT_TRUE(guide->showsSwipes());
  EXPECT_TRUE(arrow->activeSelf());
  // The drag went left, yet the arrow points right, because it follows the taught key and not the
  // pointer. Right at 180 means the unturned arrow points left.
  EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles().z, 180) << "the arrow points right";
  // The keys vanish through the alpha of their parent's group while their objects stay active, so
  // the next step can still trigger KeyUp's animator.
  EXPECT_FLOAT_EQ(panel->FindChild("Keys")->GetComponent<CanvasGroup>()->alpha, 0);
  teach("KeyRight", "KeyUp");
  EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles().z, 270) << "and follows the steps: up";
  // The runner's last step hides the keys: nothing is being taught, so no arrow.
  for (const char* k : {"KeyLeft", "KeyRight", "KeyUp", "KeyDown"}) key(k)->SetActive(false);
  Frames(1);
  EXPECT_FALSE(arrow->activeSelf());
  panel->SetActive(false);
  EXPECT_FLOAT_EQ(popup->anchoredPosition.y, popupY) << "and takes its place back";
}

TEST_F(HudMotionTest, TheHoverboardReminderShowsTheCountAndGoesAwayByItself) {
  SceneObject* button = engine.CreateObject("buttonHoverboard");
  Text* count = Label("");
  count->gameObject()->SetParent(button);
  auto* reminder = button->AddComponent<WarningHoverboard>();
  reminder->textNumber = count->gameObject();
  reminder->timeShow = 1;
  button->SetActive(false);
  // Modules outlives this test, so the owned count is put back at the end.
  const int owned = Modules.totalSkis;
  Modules.totalSkis = 2;
  // The button is inactive at this point, so the message has to reach a hidden object and show it.
  button->SendMessage("ShowWarning");
  Frames(1);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(count->text, "2");
  // With timeShow at 1, the 80 frames up to the next check are 1.33 s from the first warning but
  // 0.67 s from the second. The last 25 bring the second to 65 frames, just over its second.
  Frames(40);
  button->SendMessage("ShowWarning");
  Frames(40);
  EXPECT_TRUE(button->activeSelf()) << "a new reminder starts the time again";
  Frames(25);
  EXPECT_FALSE(button->activeSelf());
  Modules.totalSkis = owned;
}

class DialogMotionTest : public HudMotionTest {
 protected:
  // Only DialogMotion is added by hand. Alpha reads the CanvasGroup without a null check, so the
  // test asserts that it exists before using it.
  void SetUp() override {
    HudMotionTest::SetUp();
    dialog = engine.CreateObject("Dialog");
    motion = dialog->AddComponent<DialogMotion>();
    dialog->SetActive(false);
  }
  float Scale() const { return dialog->transform().localScale().x; }
  float Alpha() const { return dialog->GetComponent<CanvasGroup>()->alpha; }
  SceneObject* dialog = nullptr;
  DialogMotion* motion = nullptr;
};

TEST_F(DialogMotionTest, DialogsEndShownOrHiddenWhileTheGameIsPaused) {
  ASSERT_NE(dialog->GetComponent<CanvasGroup>(), nullptr) << "the parts the motion needs are added";
  ASSERT_NE(dialog->GetComponent<Animator>(), nullptr);
  Time::timeScale = 0;
  // The second round shows that a finished close leaves nothing behind: alpha has to start low
  // again and reach 1 again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first opening" : "opened again");
    motion->Open();
    Frames(2);
    EXPECT_TRUE(motion->IsOpen());
    EXPECT_TRUE(motion->IsMoving());
    EXPECT_LT(Alpha(), 0.5f);
    Frames(30);
    EXPECT_FALSE(motion->IsMoving());
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    motion->Close();
    Frames(1);
    EXPECT_FALSE(motion->IsOpen());
    Frames(30);
    EXPECT_FALSE(dialog->activeSelf()) << "the close hides it";
  }
  // Closing a hidden dialog does nothing; opening a closing one brings it back.
  motion->Close();
  Frames(5);
  EXPECT_FALSE(dialog->activeSelf());
  motion->Open();
  Frames(30);
  motion->Close();
  // Three frames into the close, reopening has to cancel it; the 40 frames after that would expose
  // a late hide.
  Frames(3);
  motion->Open();
  Frames(40);
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_TRUE(motion->IsOpen());
  EXPECT_FLOAT_EQ(Alpha(), 1);
  // Buttons in data reach it by name.
  dialog->SendMessage("Close");
  Frames(30);
  EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
}  // namespace vt
