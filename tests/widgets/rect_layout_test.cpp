// Canvas scaling, rect transforms and the layout components.

#include "engine/widgets/content_size_fitter.h"
#include "engine/widgets/grid_layout_group.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/text.h"
#include "tests/widgets/widget_fixture.h"

namespace vt::test {
namespace {

// The element's corners on screen: left, top, right, bottom.
Vec4 ScreenBox(const RectTransform& rt) {
  // The bounds are an upright box around the transformed corners, so a turned element gives the
  // box that encloses it. Screen y runs down, so the smaller y is the top.
  const Rect b = TransformedBounds(rt.localToScreen(), rt.rect());
  return {b.x, b.y, b.xMax(), b.yMax()};
}

void ExpectBox(const RectTransform& rt, Vec4 expected, const std::string& what) {
  const Vec4 got = ScreenBox(rt);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 0.01) << what << " corner " << i;
}

class RectLayoutTest : public WidgetTest {
 protected:
  // Lays out the canvas alone, without running a frame of the engine.
  void Layout() { canvas->Refresh(Input::screenSize()); }
};

TEST_F(RectLayoutTest, CanvasScalesTheReferenceLayoutToTheScreen) {
  struct Case {
    Vec2 screen;
    CanvasScaleMode mode;
    float match;
    float scale;
  };
  // The reference is 480 by 800. For a 540 by 960 screen the width ratio is 1.125 and the height
  // ratio 1.2: expand takes the smaller, shrink the larger, and match goes from the width's at 0
  // to the height's at 1. For 960 by 400 the ratios 2 and 0.5 blend halfway to 1, as factors do,
  // not to their plain average of 1.25.
  const Case cases[] = {
      {{480, 800}, CanvasScaleMode::kExpand, 0, 1},
      {{540, 960}, CanvasScaleMode::kExpand, 0, 1.125f},     // the width limits
      {{1080, 2400}, CanvasScaleMode::kExpand, 0, 2.25f},    // a tall phone: taller canvas
      {{1600, 900}, CanvasScaleMode::kExpand, 0, 1.125f},    // landscape: all of it still fits
      {{540, 960}, CanvasScaleMode::kShrink, 0, 1.2f},
      {{540, 960}, CanvasScaleMode::kMatchWidthOrHeight, 0, 1.125f},
      {{540, 960}, CanvasScaleMode::kMatchWidthOrHeight, 1, 1.2f},
      {{960, 400}, CanvasScaleMode::kMatchWidthOrHeight, 0.5f, 1.0f},  // 2x and 0.5x cancel out
      {{0, 0}, CanvasScaleMode::kExpand, 0, 1},              // a window not yet sized
  };
  for (const Case& c : cases) {
    canvas->scaleMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    canvas->Refresh(c.screen);
    EXPECT_NEAR(canvas->scale(), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y;
    // An unsized window keeps a scale of 1, and its canvas size is not checked.
    if (c.screen.x > 0) {
      EXPECT_NEAR(canvas->size().x * c.scale, c.screen.x, 1e-2);
      // Expand never shows less than the reference width, while shrink may: 540 / 1.2 is 450
      // units. The small addition absorbs float rounding.
      EXPECT_GE(canvas->size().x + 1e-3f, c.mode == CanvasScaleMode::kExpand ? 480 : 0);
    }
  }
}

TEST_F(RectLayoutTest, AnchorsPivotSizeAndPositionPlaceElements) {
  Input::SetScreenSize({960, 1600});  // two pixels per unit
  RectTransform* fixed = Element("Fixed", {100, 200}, {60, 40});
  // Anchor and pivot are both the upper-right corner, so the position is the gap inward: 10 units,
  // or 20 pixels, from the top and the right.
  RectTransform* corner = Element("Corner", {-10, -10}, {50, 50});
  corner->anchorMin = corner->anchorMax = {1, 1};
  corner->pivot = {1, 1};
  // With stretched anchors the size is added to the parent's: 480 - 40 by 800 - 100 gives 440 by
  // 700 units, leaving 20 at each side and 50 above and below.
  RectTransform* stretch = Element("Stretch", {0, 0}, {-40, -100});
  stretch->anchorMin = {0, 0};
  stretch->anchorMax = {1, 1};
  // A width of 0 means the parent's full width, and the 20-unit height becomes 40 pixels below the
  // parent's top edge.
  RectTransform* child = Element("Child", {0, 0}, {0, 20}, stretch->gameObject());
  child->anchorMin = {0, 1};
  child->anchorMax = {1, 1};
  child->pivot = {0.5f, 1};
  Layout();
  // Screen pixels: x right, y down from the top of an 800-unit-tall canvas at 2x.
  ExpectBox(*fixed, {140, 1600 - 440, 260, 1600 - 360}, "fixed");
  ExpectBox(*corner, {960 - 120, 20, 960 - 20, 120}, "corner");
  ExpectBox(*stretch, {40, 100, 920, 1500}, "stretch");
  ExpectBox(*child, {40, 100, 920, 140}, "child at the top of the stretched one");
  // The box spans y 1160..1240 on screen, so the first point is its centre and the second lies 60
  // pixels above it.
  EXPECT_TRUE(fixed->ContainsScreenPoint({200, 1200}));
  EXPECT_FALSE(fixed->ContainsScreenPoint({200, 1100}));
}

TEST_F(RectLayoutTest, RotationAndScaleComeFromTheTransformAboutThePivot) {
  // A quarter turn about the centre swaps the sides: 100 by 20 becomes 20 by 100 around (240,
  // 400).
  RectTransform* e = Element("Spin", {240, 400}, {100, 20});
  e->gameObject()->transform().SetLocalEulerAngles({0, 0, 90});
  Layout();
  ExpectBox(*e, {230, 350, 250, 450}, "turned a quarter");
  e->gameObject()->transform().SetLocalEulerAngles({0, 0, 0});
  e->gameObject()->transform().SetLocalScale({2, 0.5f, 1});
  // With the pivot at the lower-left corner, that corner stays at (240, 400). The 200 by 10 result
  // grows right and up, which on screen is from y 400 to 390.
  e->pivot = {0, 0};
  Layout();
  ExpectBox(*e, {240, 390, 440, 400}, "scaled from the lower-left pivot");
}

TEST_F(RectLayoutTest, VerticalAndHorizontalGroupsPlaceChildrenInOrder) {
  RectTransform* column = Element("Column", {240, 400}, {200, 400});
  auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom, as the boxes below show: rows run from 150 to 330 and
  // start at 220.
  v->padding = {10, 10, 20, 0};
  v->spacing = 5;
  RectTransform* rows[3];
  for (int i = 0; i < 3; ++i) rows[i] = Element("Row" + std::to_string(i), {0, 0}, {50, 40.0f + 10 * i}, column->gameObject());
  // Taller than the column itself, so counting it by mistake would upset the sizes below.
  Element("Hidden", {0, 0}, {50, 500}, column->gameObject())->gameObject()->SetActive(false);
  Layout();
  Layout();  // children are placed by the first pass and measured by the second
  // Column spans x 140..340, y (screen) 200..600; rows start 20 below its top, 5 apart.
  ExpectBox(*rows[0], {150, 220, 330, 260}, "row 0 takes the inner width");
  ExpectBox(*rows[1], {150, 265, 330, 315}, "row 1");
  ExpectBox(*rows[2], {150, 320, 330, 380}, "row 2");
  // The width is the rows' 180, as set by the first pass, plus 20 of padding. The height adds the
  // two gaps of 5.
  EXPECT_EQ(v->PreferredSize(1), Vec2(200, 20 + 40 + 50 + 60 + 10)) << "the hidden row takes no room";

  v->childAlignment = TextAnchor::kLowerCenter;
  v->controlChildWidth = false;
  // The earlier passes left this row 180 wide. Now that the group no longer sets widths, the row
  // needs its own back: 50 centred in 150..330 gives 215..265.
  rows[2]->sizeDelta.x = 50;
  Layout();
  ExpectBox(*rows[2], {215, 600 - 60, 265, 600}, "aligned to the bottom, centred across");

  RectTransform* bar = Element("Bar", {240, 100}, {300, 60});
  auto* h = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // The children ask for 150 of the 300 units, and the other 150 is shared equally: A becomes 50 +
  // 75 = 125 and B 100 + 75 = 175.
  h->forceExpandWidth = true;
  RectTransform* a = Element("A", {0, 0}, {50, 10}, bar->gameObject());
  RectTransform* b = Element("B", {0, 0}, {100, 10}, bar->gameObject());
  Layout();
  ExpectBox(*a, {90, 700 - 30, 90 + 125, 700 + 30}, "A gets half the room left over, and the full height");
  ExpectBox(*b, {215, 670, 390, 730}, "B after A");
}

TEST_F(RectLayoutTest, GridFillsRowsByColumnsThatFit) {
  RectTransform* grid = Element("Grid", {240, 400}, {330, 300});
  grid->pivot = {0.5f, 1};
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  std::vector<RectTransform*> cells;
  // The cells start at 1 by 1 so that any real size in the checks must come from the grid.
  for (int i = 0; i < 7; ++i) cells.push_back(Element("Cell" + std::to_string(i), {0, 0}, {1, 1}, grid->gameObject()));
  Layout();
  // Three columns fit in 330; the grid's top is at y 400 (screen 400).
  ExpectBox(*cells[0], {75, 400, 175, 450}, "cell 0");
  ExpectBox(*cells[2], {295, 400, 395, 450}, "cell 2 ends the first row");
  ExpectBox(*cells[3], {75, 460, 175, 510}, "cell 3 starts the second");
  ExpectBox(*cells[6], {75, 520, 175, 570}, "cell 6");
  // Three columns take 3 * 100 + 2 * 10 = 320, and a fourth would need 430. Seven cells then make
  // three rows: 3 * 50 + 2 * 10 = 170.
  EXPECT_EQ(g->PreferredSize(1), Vec2(320, 170));
  g->constraint = GridConstraint::kFixedColumnCount;
  g->constraintCount = 2;
  Layout();
  ExpectBox(*cells[2], {75, 460, 175, 510}, "two columns: cell 2 on the second row");
  // Two columns put seven cells in four rows: 4 * 50 + 3 * 10 = 230.
  EXPECT_EQ(g->PreferredSize(1), Vec2(210, 230));
}

TEST_F(RectLayoutTest, ContentSizeFitterGrowsAListAndATextToWhatTheyNeed) {
  RectTransform* content = Element("Content", {240, 700}, {300, 10});
  // With the pivot at the top, the list grows downward when the fitter changes its height.
  content->pivot = {0.5f, 1};
  content->gameObject()->AddComponent<VerticalLayoutGroup>()->spacing = 10;
  content->gameObject()->AddComponent<ContentSizeFitter>();
  for (int i = 0; i < 5; ++i) Element("Row", {0, 0}, {300, 60}, content->gameObject());
  auto* tall = Element("Tall", {0, 0}, {300, 60}, content->gameObject());
  tall->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
  Layout();
  EXPECT_FLOAT_EQ(content->rect().height, 5 * 60 + 60 + 5 * 10) << "the layout element's height is for groups that size rows";
  // Until now Tall counted with its own 60. Once the group sizes its rows, the preferred 100 is
  // used instead, and the total goes from 410 to 450.
  content->gameObject()->GetComponent<VerticalLayoutGroup>()->controlChildHeight = true;
  Layout();
  EXPECT_FLOAT_EQ(content->rect().height, 5 * 60 + 100 + 5 * 10);

  RectTransform* label = Element("Label", {240, 100}, {400, 10});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->text = "one\ntwo\nthree";
  label->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::kPreferredSize;
  Layout();
  // The exact size depends on the font, so only limits are checked: three lines high, and shrunk
  // from 400 to about the widest line.
  EXPECT_GT(label->rect().height, 3 * text->fontSize);
  EXPECT_LT(label->rect().width, 200);
  EXPECT_GT(label->rect().width, 50);
}

}  // namespace
}  // namespace vt::test
