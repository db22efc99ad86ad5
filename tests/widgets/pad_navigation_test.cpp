// The pad's focus on the interface: moving between buttons by direction, pressing, the way
// back, a dialog that keeps the focus to itself, the default button, and the pointer taking
// over.

#include "engine/widgets/button.h"
#include "engine/widgets/pad_navigator.h"
#include "tests/widgets/widget_fixture.h"

#include <map>

namespace vt::test {
namespace {

class PadNavigationTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    navigator = engine.CreateObject("Navigator")->AddComponent<PadNavigator>();
  }
  Button* MakeButton(const std::string& name, Vec2 at, SceneObject* parent = nullptr) {
    auto* b = Widget<Button>(name, at, {100, 60}, parent);
    b->onClick.AddListener([this, name] { ++clicks[name]; });
    return b;
  }
  void Pad(PadButton b) {
    Input::FeedPadButton(b, true);
    Input::FeedPadButton(b, false);
    Frame();
  }
  std::string Focused() const {
    Selectable* f = navigator->focused();
    return f ? f->gameObject()->name() : "";
  }

  PadNavigator* navigator = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(PadNavigationTest, TheDpadGoesToTheNearestButtonThatWay) {
  // A menu of two rows (canvas units, y up):  Shop  Play  Tasks
  //                                                 Rank
  MakeButton("Shop", {100, 500});
  Button* play = MakeButton("Play", {240, 500});
  MakeButton("Tasks", {380, 510});
  MakeButton("Rank", {260, 300});
  Frame();
  navigator->firstSelected = play->gameObject();
  Pad(PadButton::kDpadDown);
  EXPECT_EQ(Focused(), "Play") << "the first press shows the focus on the default";
  EXPECT_TRUE(play->isFocused());
  EXPECT_FLOAT_EQ(play->transform().localScale().x, play->focusScale);
  struct Step {
    PadButton press;
    const char* to;
  } steps[] = {
      {PadButton::kDpadRight, "Tasks"}, {PadButton::kDpadRight, "Tasks"},  // nothing further: stays
      {PadButton::kDpadDown, "Rank"},   {PadButton::kDpadUp, "Play"},
      {PadButton::kDpadLeft, "Shop"},   {PadButton::kDpadUp, "Shop"},
  };
  for (const Step& s : steps) {
    Pad(s.press);
    EXPECT_EQ(Focused(), s.to);
  }
  EXPECT_FLOAT_EQ(play->transform().localScale().x, 1) << "its own size back once the focus left";
  // The stick pushes like the D-pad.
  Input::FeedPadAxis(PadAxis::kLeftX, 1);
  Frame();
  EXPECT_EQ(Focused(), "Play");
  Input::FeedPadAxis(PadAxis::kLeftX, 0);
  Frame();
  Pad(PadButton::kA);
  EXPECT_EQ(clicks["Play"], 1);
  EXPECT_EQ(clicks["Shop"], 0);
}

TEST_F(PadNavigationTest, ADialogKeepsTheFocusAndBGoesBack) {
  Button* play = MakeButton("Play", {240, 500});
  MakeButton("Shop", {100, 500});
  // A dialog over the menu: a full-screen shade that takes the pointer, with two buttons.
  Widget("Shade", {240, 400}, {480, 800});
  SceneObject* dialog = root->FindChild("Shade");
  Button* ok = MakeButton("Ok", {240, 400}, dialog);
  Button* close = MakeButton("Close", {240, 250}, dialog);
  close->cancel = true;
  Frame();
  navigator->firstSelected = play->gameObject();
  Pad(PadButton::kDpadUp);
  EXPECT_EQ(Focused(), "Ok") << "the menu's default lies under the dialog";
  Pad(PadButton::kDpadLeft);
  EXPECT_EQ(Focused(), "Ok") << "nothing of the menu can be reached";
  Pad(PadButton::kB);
  EXPECT_EQ(clicks["Close"], 1);
  EXPECT_EQ(clicks["Ok"], 0);

  // The dialog closes: the focus it had goes, and the menu's default takes the next press.
  dialog->SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(ok->isFocused());
  Pad(PadButton::kA);
  EXPECT_EQ(clicks["Play"], 1) << "A presses the default at once";
}

TEST_F(PadNavigationTest, ThePointerOrTheGameTakesTheFocusAway) {
  MakeButton("Play", {240, 500});
  Frame();
  Pad(PadButton::kA);
  EXPECT_EQ(Focused(), "Play") << "with no default, A only shows the focus";
  EXPECT_EQ(clicks["Play"], 0);
  Press({50, 50});
  Release({50, 50});
  EXPECT_EQ(Focused(), "");
  Pad(PadButton::kDpadDown);
  ASSERT_EQ(Focused(), "Play");
  navigator->navigate = false;
  Frame();
  EXPECT_EQ(Focused(), "");
  Pad(PadButton::kDpadDown);
  Pad(PadButton::kA);
  EXPECT_EQ(Focused(), "");
  EXPECT_EQ(clicks["Play"], 0);
}

}  // namespace
}  // namespace vt::test
