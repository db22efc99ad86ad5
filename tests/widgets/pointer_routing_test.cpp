// The pointer, fed frame by frame as the window's back end feeds it, reaching buttons,
// toggles, sliders and the touch surface through canvases, groups and masks.

#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/touch_surface.h"
#include "tests/widgets/widget_fixture.h"

namespace vt::test {
namespace {

// A game component that a button's data wires to by name.
class ClickCounter : public Component {
  // The strings registered here are the names that button and slider data call, so they must match
  // the names used in the calls lists below.
  VT_COMPONENT(ClickCounter)
 public:
  int clicks = 0;
  // Starts outside the 0..1 range of the slider, so a value that was never delivered can't pass
  // for a real one.
  float last = -1;
  static void DeclareMethods(MethodTable<ClickCounter>& m) {
    m.Add<&ClickCounter::ButtonPlayClick>("ButtonPlayClick");
    m.Add<&ClickCounter::SliderSensitivity>("SliderSensitivity");
  }
  void ButtonPlayClick() { ++clicks; }
  // Takes a float because the slider's event hands its new value to the operation it calls. The
  // click operation above takes nothing.
  void SliderSensitivity(float v) { last = v; }
};

class PointerRoutingTest : public WidgetTest {
 protected:
  // The listener holds the caller's counter by reference, so the counter must live for as long as
  // input can still reach the button. The tests pass locals declared before the button is made.
  Button* MakeButton(const std::string& name, Vec2 at, int& clicks, SceneObject* parent = nullptr) {
    auto* b = Widget<Button>(name, at, {120, 60}, parent);
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
};

// The button is centred on (240, 400) and 120 by 60, so it spans x 180..300 and y 370..430. Each
// gesture below is chosen by whether its press and its release fall in that box.
TEST_F(PointerRoutingTest, ButtonClicksOnReleaseInsideOnly) {
  int clicks = 0;
  Button* button = MakeButton("Play", {240, 400}, clicks);
  Frame();

  Press({240, 400});
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(clicks, 0) << "nothing on the press itself";
  // Ten units each way is still inside the box, so moving during a press does not by itself cancel
  // the click.
  Move({250, 410});
  Release({250, 410});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());

  // The release at y 600 is well above the top edge at 430, so the count stays where the first
  // click left it.
  Drag({240, 400}, {240, 600}, 5);
  EXPECT_EQ(clicks, 1) << "released outside: no click";

  Press({100, 100});
  Move({240, 400});
  Release({240, 400});
  EXPECT_EQ(clicks, 1) << "a press that began elsewhere does not click on arrival";

  // A press and release inside one frame still clicks (down this frame, up the next).
  Input::FeedPointerDown(Screen({240, 400}));
  Input::FeedPointerUp(Screen({240, 400}));
  // Two frames are needed: the down is handled in the first and the up in the second, and only the
  // up makes the click.
  Frames(2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRoutingTest, LockedButtonsDoNotClick) {
  int inGroup = 0, own = 0, hidden = 0;
  SceneObject* dialog = Element("Dialog", {240, 400}, {480, 800})->gameObject();
  auto* group = dialog->AddComponent<CanvasGroup>();
  // The flag is set on the parent only. The button under it keeps its own interactable flag
  // untouched, so a refusal has to come from the group.
  group->interactable = false;
  MakeButton("Locked", {240, 400}, inGroup, dialog);
  Button* off = MakeButton("Off", {240, 200}, own);
  off->interactable = false;
  Button* gone = MakeButton("Gone", {240, 600}, hidden);
  Frame();
  // The button is active for one frame before it is switched off, so the test covers one that was
  // already in place, not one that never appeared.
  gone->gameObject()->SetActive(false);

  // A drag of one step from a point to itself is a tap, here made once at the centre of each
  // button.
  for (Vec2 at : {Vec2{240, 400}, Vec2{240, 200}, Vec2{240, 600}}) Drag(at, at, 1);
  EXPECT_EQ(inGroup, 0) << "under a group that is not interactable";
  EXPECT_EQ(own, 0) << "not interactable itself";
  EXPECT_EQ(hidden, 0) << "inactive";

  // The same taps now count, which shows that the zeros above came from the flags and not from
  // taps that missed.
  group->interactable = true;
  off->interactable = true;
  for (Vec2 at : {Vec2{240, 400}, Vec2{240, 200}}) Drag(at, at, 1);
  EXPECT_EQ(inGroup, 1);
  EXPECT_EQ(own, 1);
}

// Below spans x 180..300 and Above 200..320, so the taps at x 250 lie on both and only the drawing
// order decides between them.
TEST_F(PointerRoutingTest, TheTopmostElementTakesThePress) {
  int below = 0, above = 0, overlay = 0;
  MakeButton("Below", {240, 400}, below);
  MakeButton("Above", {260, 400}, above);  // a later sibling draws on top
  Drag({250, 400}, {250, 400}, 1);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);

  // A panel without a handler still blocks what is beneath it...
  RectTransform* panel = Element("Panel", {240, 400}, {480, 100});
  // The panel covers y 350..450 across the whole canvas and is made after both buttons, so it lies
  // over them at the tapped point.
  panel->gameObject()->AddComponent<Image>();
  Drag({250, 400}, {250, 400}, 1);
  // The sum is still the 1 from the earlier tap: neither button heard this one.
  EXPECT_EQ(above + below, 1);
  // ...unless its group lets raycasts through.
  panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Drag({250, 400}, {250, 400}, 1);
  EXPECT_EQ(above, 2);

  // A canvas with a higher sort order is above this one, whatever the creation order.
  SceneObject* top = engine.CreateObject("Overlay");
  top->AddComponent<RectTransform>();
  top->AddComponent<Canvas>()->sortOrder = 5;
  MakeButton("OverlayButton", {250, 400}, overlay, top);
  // Overlay's order of 5 beats 1, so its button takes the tap although both canvases have a button
  // at that point.
  canvas->sortOrder = 1;
  Drag({250, 400}, {250, 400}, 1);
  EXPECT_EQ(overlay, 1);
  EXPECT_EQ(above, 2);
  // Only the order changes, from 1 to 9 against Overlay's 5. The tap then passes through the
  // panel, which still lets raycasts by, and reaches Above.
  canvas->sortOrder = 9;
  Drag({250, 400}, {250, 400}, 1);
  EXPECT_EQ(above, 3);
}

TEST_F(PointerRoutingTest, MasksHideWhatTheyClip) {
  int clicks = 0;
  RectTransform* window = Element("Window", {240, 400}, {200, 200});
  window->gameObject()->AddComponent<Image>();
  window->gameObject()->AddComponent<Mask>();
  // The position counts from the window's lower-left corner at (140, 300), so the centre is at
  // (340, 400) and the button spans x 280..400. The window ends at x 340: a tap at 330 is on the
  // visible part, and one at 370 is on the button but outside the mask.
  MakeButton("Half", {200, 100}, clicks, window->gameObject());  // straddles the window's right edge
  Drag({330, 400}, {330, 400}, 1);
  EXPECT_EQ(clicks, 1) << "the visible half";
  Drag({370, 400}, {370, 400}, 1);
  EXPECT_EQ(clicks, 1) << "the clipped half";
}

TEST_F(PointerRoutingTest, DataWiredClicksCallTheNamedOperation) {
  SceneObject* page = engine.CreateObject("Page");
  auto* counter = page->AddComponent<ClickCounter>();
  auto* button = Widget<Button>("Play", {240, 400}, {120, 60});
  // A call is a target object and an operation name. The name is looked up among those the
  // object's component declared, so no listener is added in code.
  button->onClick.calls.push_back({page, "ButtonPlayClick"});
  auto* slider = Widget<Slider>("Sensitivity", {240, 200}, {200, 20});
  slider->onValueChanged.calls.push_back({page, "SliderSensitivity"});
  Drag({240, 400}, {240, 400}, 1);
  EXPECT_EQ(counter->clicks, 1);
  // The slider spans x 140..340, so a press at 190 gives (190 - 140) / 200 = 0.25.
  Drag({190, 200}, {190, 200}, 1);
  EXPECT_NEAR(counter->last, 0.25f, 1e-4) << "the slider's value is the operation's argument";
}

TEST_F(PointerRoutingTest, TogglesFlipAndSlidersFollowTheFinger) {
  auto* toggle = Widget<Toggle>("Music", {100, 700}, {60, 60});
  auto* check = Widget<Image>("Check", {0, 0}, {40, 40}, toggle->gameObject());
  toggle->graphic = check;
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  Frame();
  // The toggle starts off, and after a frame its graphic is hidden to match.
  EXPECT_FALSE(check->enabled()) << "the check mark shows the state";
  Drag({100, 700}, {100, 700}, 1);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->enabled());
  Drag({100, 700}, {100, 700}, 1);
  // Two taps give two reports, each carrying the new state.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  auto* slider = Widget<Slider>("Volume", {240, 400}, {200, 20});  // x 140..340
  RectTransform* fill = Element("Fill", {0, 0}, {0, 0}, slider->gameObject());
  slider->fillRect = fill;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The value follows x only: 190 gives 50 / 200 = 0.25, 400 is past the end at 340 and gives 1,
  // and 290 gives 150 / 200 = 0.75. The y of 420 and 380 is outside the bar, which matters only
  // for where a press starts.
  Press({190, 400});
  EXPECT_NEAR(slider->value, 0.25f, 1e-4);
  Move({400, 420});  // a slider keeps its press past its ends
  EXPECT_FLOAT_EQ(slider->value, 1);
  Move({290, 380});
  Release({290, 380});
  EXPECT_NEAR(slider->value, 0.75f, 1e-4);
  // One report for the press and one for each move. The release is at the last move's point, so it
  // changes nothing and adds no fourth.
  EXPECT_EQ(values.size(), 3u);
  // The fill is sized by layout, so the canvas is refreshed before it is measured: 0.75 of the
  // 200-unit bar is 150.
  canvas->Refresh(Input::screenSize());
  EXPECT_NEAR(fill->rect().width, 150, 1e-3) << "the fill reaches the value";

  slider->wholeNumbers = true;
  slider->maxValue = 10;
  slider->SetValue(3.5f);
  EXPECT_FLOAT_EQ(slider->value, 4) << "whole numbers round half to even";
  // A value below the range is brought up to its lower end.
  slider->SetValue(-3);
  EXPECT_FLOAT_EQ(slider->value, 0);
}

TEST_F(PointerRoutingTest, TouchSurfaceHearsTheFingerThatButtonsLeave) {
  RectTransform* surfaceRect = Element("Touch", {0, 0}, {0, 0});
  // Stretched over the whole canvas and made before the button, so the button lies above it and
  // gets first claim on a press.
  surfaceRect->SetStretch();
  auto* surface = surfaceRect->gameObject()->AddComponent<TouchSurface>();
  int clicks = 0;
  MakeButton("Pause", {420, 760}, clicks);
  std::vector<std::string> events;
  surface->onPointerDown.AddListener([&](Vec2 p) { events.push_back("down " + std::to_string(int(p.x))); });
  surface->onPointerHeld.AddListener([&](Vec2) { events.push_back("held"); });
  surface->onPointerUp.AddListener([&](Vec2 p) { events.push_back("up " + std::to_string(int(p.x))); });

  Press({100, 300});
  EXPECT_TRUE(surface->pressed());
  Move({300, 300});
  Move({420, 760});  // over the button: the surface keeps the press
  Release({420, 760});
  // The frame of the press reports only down and the frame of the release only up, so the two
  // moves between them give exactly two held events.
  EXPECT_EQ(events, (std::vector<std::string>{"down 100", "held", "held", "up 420"}));
  EXPECT_EQ(clicks, 0);

  // Emptied so that the final check sees only what the second press caused.
  events.clear();
  Drag({420, 760}, {420, 760}, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(events.empty()) << "the button above the surface took that press";
}

}  // namespace
}  // namespace vt::test
