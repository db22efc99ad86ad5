// Scroll views dragged by the finger: the content follows, glides on after release, springs
// back from its ends, and takes over drags that start on a button in a row.

#include "engine/widgets/button.h"
#include "engine/widgets/content_size_fitter.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/scroll_rect.h"
#include "tests/widgets/widget_fixture.h"

namespace vt::test {
namespace {

class ScrollRectTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // A 400 x 400 list window (x 40..440, y 200..600) over ten rows of 100: 1000 tall.
    RectTransform* view = Element("List", {240, 400}, {400, 400});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<Mask>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = Element("Content", {0, 0}, {0, 0}, view->gameObject());
    // The content hangs from the view's top edge, so its y is the distance scrolled: 0 at the top
    // and 1000 - 400 = 600 at the end. The checks below rest on this.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->gameObject()->AddComponent<VerticalLayoutGroup>();
    content->gameObject()->AddComponent<ContentSizeFitter>();
    scroll->content = content;
    for (int i = 0; i < 10; ++i) Widget<Image>("Row" + std::to_string(i), {0, 0}, {400, 100}, content->gameObject());
    // Layout has to run once before a test starts, because the content is created with no height
    // and gets its 1000 from the rows.
    Frame();
  }
  float y() const { return content->anchoredPosition.y; }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaCarriesItOn) {
  EXPECT_FLOAT_EQ(content->rect().height, 1000) << "the layout sized the content";
  Press({240, 300});
  // Five moves of 30 units add up to 150, and the content must match that in full, with nothing
  // lost to the distance it takes to start a drag.
  for (int i = 1; i <= 5; ++i) Move({240, 300 + 30.0f * i});
  EXPECT_NEAR(y(), 150, 1e-3) << "the content follows the finger";
  EXPECT_TRUE(scroll->dragging());
  Release({240, 450});
  // The release is at the last move's point, so any travel beyond this value comes from inertia
  // alone.
  const float released = y();
  Frames(5);
  EXPECT_GT(y(), released + 20) << "it glides on after the release";
  EXPECT_GT(scroll->velocity().y, 0);
  float previous = y();
  // Long enough for the glide to die out completely: the velocity is then compared with exact
  // zero.
  Frames(240);
  EXPECT_EQ(scroll->velocity(), Vec2(0, 0)) << "and comes to rest";
  Frames(2);
  EXPECT_FLOAT_EQ(y(), content->anchoredPosition.y);
  EXPECT_GE(y(), previous);
  EXPECT_LE(y(), 600.001f) << "never past the end";
}

TEST_F(ScrollRectTest, PulledPastTheTopItResistsAndSpringsBack) {
  Press({240, 500});
  // The finger goes down 160 units while the list is already at its top, so y turns negative but
  // falls short of -160.
  for (int i = 1; i <= 4; ++i) Move({240, 500 - 40.0f * i});
  EXPECT_LT(y(), 0);
  EXPECT_GT(y(), -160) << "pulled 160 units past its end, it moves less";
  Release({240, 340});
  // With the finger gone, the list has these frames to return to its top, since nothing else moves
  // it.
  Frames(60);
  EXPECT_NEAR(y(), 0, 0.01);

  scroll->movementType = MovementType::kClamped;
  // The same downward pull, now by 200 units, leaves a clamped list at 0 with no overshoot to
  // spring back from.
  Drag({240, 500}, {240, 300}, 4);
  EXPECT_NEAR(y(), 0, 0.01) << "clamped lists stop at their ends";
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
  int clicks = 0;
  // The button belongs to row 0, whose lower-left corner is (40, 500), so its centre is at (380,
  // 550), the point where both drags start.
  auto* button = Widget<Button>("Like", {340, 50}, {80, 60}, content->transform().GetChild(0));
  button->onClick.AddListener([&] { ++clicks; });
  Frame();
  // Row 0 spans x 40..440 and y 500..600; its button is centred 340 from its left, 50 up.
  Drag({380, 550}, {380, 650}, 5);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(y(), 50);
  // Brings row 0 back under the tap point. The check after two frames also shows that the glide of
  // the drag was stopped.
  scroll->SetNormalizedPosition({0, 1});
  Frames(2);
  EXPECT_NEAR(y(), 0, 0.01);
  // Two units each way is too little to count as a drag, so the press stays with the button and
  // the release clicks.
  Drag({380, 550}, {382, 552}, 2);
  EXPECT_EQ(clicks, 1) << "a tap that barely moves is still a click";
}

TEST_F(ScrollRectTest, NormalisedPositionRunsFromTheBottomToTheTop) {
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4) << "a new list shows its top";
  // A value n puts the content at (1 - n) * 600: 0 gives 600, the end, and 0.5 gives 300.
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(y(), 600, 1e-3);
  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(y(), 300, 1e-3);
  // Neither leftover velocity nor the spring may move the list afterwards.
  Frames(10);
  EXPECT_NEAR(y(), 300, 1e-3) << "a position set from code stays";
}

TEST_F(WidgetTest, HorizontalListsScrollSidewaysAndStopAtTheirEnds) {
  // A 300-unit window (x 90..390) over eight 100-unit cards in a row: 800 wide.
  RectTransform* view = Element("Cards", {240, 400}, {300, 120});
  view->gameObject()->AddComponent<Image>();
  view->gameObject()->AddComponent<Mask>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  RectTransform* content = Element("Content", {0, 0}, {0, 0}, view->gameObject());
  // Anchored to the left edge at full height, so x is 0 at the left end and 300 - 800 = -500 at
  // the right end.
  content->anchorMin = {0, 0};
  content->anchorMax = {0, 1};
  content->pivot = {0, 0.5f};
  content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = FitMode::kPreferredSize;
  // The height stays with the anchors, and the fitter sets only the width from the cards.
  fitter->verticalFit = FitMode::kUnconstrained;
  scroll->content = content;
  for (int i = 0; i < 8; ++i) Widget<Image>("Card", {0, 0}, {100, 120}, content->gameObject());
  Frame();
  EXPECT_FLOAT_EQ(content->rect().width, 800);
  EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4) << "a new row shows its left end";

  // The finger also rises 20 units, so the check on y shows that the switched-off axis ignores it.
  Drag({300, 400}, {150, 420}, 5);
  EXPECT_LT(content->anchoredPosition.x, -100) << "dragged left, the row moves left";
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0) << "and not up";
  Frames(240);
  EXPECT_GE(content->anchoredPosition.x, -500.01f) << "at most to its right end";

  scroll->movementType = MovementType::kClamped;
  scroll->SetNormalizedPosition({1, 0});
  EXPECT_NEAR(content->anchoredPosition.x, -500, 1e-3);
  // The row is already at its right end, and pulling 50 further left must not move it.
  Drag({150, 400}, {100, 400}, 3);
  EXPECT_NEAR(content->anchoredPosition.x, -500, 1e-3) << "clamped at the right end";
}

}  // namespace
}  // namespace vt::test
