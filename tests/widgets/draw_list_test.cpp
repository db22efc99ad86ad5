// What canvases hand to the renderer, the generated sprites, and pages built from data.

#include "engine/render/ui_draw_list.h"
#include "engine/scene/data_loader.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/gradient.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/text.h"
#include "engine/widgets/ui_sprites.h"
#include "tests/widgets/widget_fixture.h"

#include <algorithm>

namespace vt::test {
namespace {

// Builds small widget trees and reads back the draw lists their canvas produces, checking order,
// clips, index counts and vertex colours. A test sets up its widgets first, then has the
// registered draw sources fill `collected`, whose pointers the assertions follow down to commands,
// indices and vertices. Another test samples the texels of a generated sprite. The last takes a
// page from JSON through loading, layout and drawing to a tap that must reach a method named in
// the data.
class DrawListTest : public WidgetTest {
 protected:
  // Collects at a fixed 480 x 800, so a test at another screen size has to call the sources
  // itself.
  const UiDrawList& Draw() {
    collected.clear();
    for (UiDrawSource* s : UiDrawSources()) s->CollectDrawLists(480, 800, collected);
    EXPECT_EQ(collected.size(), 1u);
    // The expectation above does not stop the test, so `at` throws on an empty collection where
    // `[0]` would read out of bounds.
    return *collected.at(0);
  }
  // Alpha sits in the top byte of a packed colour, which is also why masking with 0xFFFFFF leaves
  // only the colour channels.
  static float Alpha(std::uint32_t rgba) { return static_cast<float>(rgba >> 24) / 255.0f; }
  std::vector<const UiDrawList*> collected;
};

TEST_F(DrawListTest, ACanvasDrawsItsElementsInOrderWithGroupAlphaAndMaskClips) {
  canvas->sortOrder = 3;
  auto* back = Widget<Image>("Back", {240, 400}, {200, 200});
  back->SetSprite(Assets<Sprite>::Find("ui/panel"));
  back->imageType = ImageType::kSliced;
  RectTransform* window = Element("Window", {240, 400}, {100, 100});
  window->gameObject()->AddComponent<Image>()->color = {1, 0, 0, 1};
  // With its graphic hidden the mask adds no command of its own, but its rectangle still clips the
  // children.
  window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  window->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  // 300 units wide inside a 100-unit window, so the child needs the clip to stay within it.
  auto* inner = Widget<Image>("Inner", {50, 50}, {300, 20}, window->gameObject());
  inner->color = {0, 1, 0, 1};

  const UiDrawList& list = Draw();
  EXPECT_EQ(list.order, 3);
  ASSERT_EQ(list.commands.size(), 2u) << "the panel, then the clipped child (the mask itself hidden)";
  EXPECT_EQ(list.commands[0].texture, back->sprite->texture.get());
  // Nine quads of six indices each: 9 * 6 = 54.
  EXPECT_EQ(list.commands[0].indexCount, 54u) << "nine slices";
  EXPECT_EQ(list.commands[0].clip.width, 0);
  const UiDrawCommand& clipped = list.commands[1];
  // The window is centred on (240, 400) and 100 units a side, so its clip starts at 240 - 50 = 190
  // and 400 - 50 = 350.
  EXPECT_EQ(clipped.clip, (Rect{190, 350, 100, 100}));
  const UiVertex& v = list.vertices[list.indices[clipped.firstIndex]];
  EXPECT_NEAR(Alpha(v.color), 0.5f, 0.01) << "the group's alpha";
  EXPECT_EQ(v.color & 0xFFFFFF, PackRgba(0, 255, 0, 0));

  canvas->SetEnabled(false);
  // A disabled canvas must leave the list of sources, or it would still be asked for its draw
  // lists.
  EXPECT_EQ(std::count(UiDrawSources().begin(), UiDrawSources().end(), canvas), 0);
}

TEST_F(DrawListTest, TextDrawsAtlasGlyphsInItsRectWithOutlineUnderneathAndAGradient) {
  // Twice the 480 x 800 layout in both directions, so positions double and the font size of 40 is
  // rasterised at 80 pixels.
  Input::SetScreenSize({960, 1600});
  RectTransform* r = Element("Title", {240, 400}, {400, 100});
  auto* text = r->gameObject()->AddComponent<Text>();
  text->text = "SAVE ME!";
  text->fontSize = 40;
  text->alignment = TextAnchor::kMiddleCenter;
  text->outlineWidth = 2;
  text->outlineColor = {0, 0, 0, 1};
  auto* gradient = r->gameObject()->AddComponent<Gradient>();
  gradient->colorTop = {1, 1, 0, 1};
  gradient->colorBottom = {1, 0, 0, 1};
  collected.clear();
  for (UiDrawSource* s : UiDrawSources()) s->CollectDrawLists(960, 1600, collected);
  ASSERT_EQ(collected.size(), 1u);
  const UiDrawList& list = *collected[0];
  const TextLayout& layout = text->layout();
  EXPECT_EQ(layout.pixelSize, 80) << "rasterised at the screen's size";
  // Eight characters but seven glyphs, as the space draws nothing.
  ASSERT_EQ(layout.glyphs.size(), 7u);
  // Four vertices a quad, with one outline quad and one fill quad per glyph: 4 * 14 = 56. The
  // assertion also guards the fixed vertex indices used below.
  ASSERT_EQ(list.vertices.size(), 4u * (7 + 7));
  // All glyphs inside the element's screen rectangle (x 80..880, y 700..900), centred.
  float minX = 1e9f, maxX = -1e9f;
  for (const UiVertex& v : list.vertices) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    EXPECT_GT(v.position.y, 700);
    EXPECT_LT(v.position.y, 900);
  }
  EXPECT_NEAR((minX + maxX) / 2, 480, 6);
  // Outline quads first, in black; then the fill, yellow at the top and red at the bottom.
  EXPECT_EQ(list.vertices[0].color, PackRgba(0, 0, 0, 255));
  // The seven outline quads take vertices 0 to 27, so the first fill quad starts at 28.
  const UiVertex* fill = &list.vertices[4 * 7];
  EXPECT_EQ(fill[0].uv.y > fill[3].uv.y, true) << "vertex 0 is the bottom";
  // The gradient's two colours differ only in green, so green tells top from bottom while red
  // stays at 1 throughout.
  const Color bottom = UnpackColor(fill[0].color), top = UnpackColor(fill[3].color);
  EXPECT_GT(top.g, bottom.g);
  EXPECT_NEAR(top.r, 1, 0.01);
  EXPECT_EQ(list.commands[0].texture, InterfaceAtlas().page(0));
}

TEST_F(DrawListTest, GeneratedSpritesAreOutlinedTintableBoxes) {
  const auto button = Assets<Sprite>::Find("ui/button");
  ASSERT_NE(button, nullptr);
  for (const char* name : {"ui/white", "ui/box", "ui/panel", "ui/pill", "ui/circle", "ui/ring", "ui/circle_button",
                           "ui/glow", "ui/radial", "ui/shadow", "ui/check"})
    EXPECT_NE(Assets<Sprite>::Find(name), nullptr) << name;
  const Texture& t = *button->texture;
  const Rect& r = button->rect;
  // Takes fractions of the sprite's own rectangle, not of the whole texture, with `fy` growing
  // downwards. Both must stay below 1, since 1 lands one texel past the rectangle.
  const auto at = [&](float fx, float fy) { return UnpackColor(t.Pixel(int(r.x + fx * r.width), int(r.y + fy * r.height))); };
  EXPECT_EQ(at(0, 0).a, 0) << "rounded corners are clear";
  const Color middle = at(0.5f, 0.4f);
  EXPECT_EQ(middle.a, 1);
  EXPECT_GT(middle.r, 0.85f) << "a white body, for the image colour to tint";
  const Color lip = at(0.5f, 0.85f);
  EXPECT_LT(lip.r, middle.r - 0.1f) << "a darker lip along the bottom";
  EXPECT_GT(button->border.x, 0);
  // The left and right borders together must be narrower than the sprite, so that a middle column
  // is left to stretch.
  EXPECT_LT(button->border.x + button->border.z, r.width);
  EXPECT_FLOAT_EQ(button->pixelsPerUnit, 200) << "two texels per unit";
  // The outline: dark just inside the edge, in the middle of the left side.
  bool dark = false;
  // Scans the left quarter of one row instead of testing a fixed column, so the check does not
  // depend on how thick the outline is or where it starts. The alpha limit passes over the faint
  // texels at the edge.
  for (int x = 0; x < int(r.width / 4); ++x) {
    const Color c = UnpackColor(t.Pixel(int(r.x) + x, int(r.y + r.height * 0.4f)));
    dark = dark || (c.a > 0.9f && c.r < 0.3f);
  }
  EXPECT_TRUE(dark);
}

// A game component wired by data.
class PageHandler : public Component {
  VT_COMPONENT(PageHandler)
 public:
  int played = 0;
  // Ties the method name used in the page's `onClick` to the member function. The string here and
  // the one in the JSON must match.
  static void DeclareMethods(MethodTable<PageHandler>& m) { m.Add<&PageHandler::ButtonPlayClick>("ButtonPlayClick"); }
  void ButtonPlayClick() { ++played; }
};

TEST_F(DrawListTest, APageFromDataLaysOutDrawsAndClicks) {
  // Must come before the page is built, because the JSON asks for this component by its type name.
  RegisterComponent<PageHandler>();
  // The button's target "." reaches the handler on the page's root object, not one on the button
  // itself. The button is anchored to the middle of the bottom edge and raised by 120, which puts
  // it at (240, 120) on a canvas 480 wide.
  const Json page = Json::parse(R"({
    "name": "Menu", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                   {"type": "PageHandler"}],
    "children": [{"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [200, 80], "anchoredPosition": [0, 120]},
        {"type": "Image", "sprite": "ui/button", "imageType": "sliced", "color": "#3CC85AFF"},
        {"type": "Button", "onClick": [{"target": ".", "method": "ButtonPlayClick"}]}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "PLAY", "alignment": "middleCenter", "fontSize": 36, "outlineWidth": 2}]}]}]})");
  LoadReport report;
  SceneObject* menu = BuildObject(page, root, report, "menu.json");
  ASSERT_TRUE(report.ok()) << report.Summary();
  EXPECT_EQ(menu->FindChild("Play")->GetComponent<Image>()->imageType, ImageType::kSliced);
  // Dumping must turn the enum back into the name the loader reads. Component 1 is the image,
  // after the RectTransform.
  EXPECT_EQ(DumpObject(*menu)["children"][0]["components"][1]["imageType"], "sliced");
  const UiDrawList& list = Draw();
  // Sprites and glyphs share the interface atlas: the button and its outlined label batch.
  ASSERT_EQ(list.commands.size(), 1u);
  // Each letter has two quads of six indices, so the total is 54 + 48 = 102.
  EXPECT_EQ(list.commands[0].indexCount, 54u + 6 * 2 * 4) << "nine slices, then four letters and their outlines";
  // Starting and ending at the same point makes the drag a tap on the button.
  Drag({240, 120}, {240, 120}, 1);
  EXPECT_EQ(menu->GetComponent<PageHandler>()->played, 1);

  const Json bad = Json::parse(R"({"name": "Bad", "components": [{"type": "Image", "imageType": "wavy", "fillOrigin": 9}]})");
  LoadReport badReport;
  BuildObject(bad, root, badReport, "bad.json");
  // The unknown image type and the out-of-range origin are reported separately, so loading must go
  // on past the first bad field.
  EXPECT_EQ(badReport.errors.size(), 2u) << badReport.Summary();
  EXPECT_NE(badReport.Summary().find("expected one of simple, sliced, filled"), std::string::npos) << badReport.Summary();
}

}  // namespace
}  // namespace vt::test
