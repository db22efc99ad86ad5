// The run HUD as data, laid out on real window sizes: with everything a run can show on
// screen at once (the guide included), nothing is drawn over the track ahead of the runner;
// the numbers fit their boxes; a right-to-left language swaps the sides of the corners but
// not the guide's arrow keys; and the HUD keeps to the interface's palette.

#include "core/register_game.h"
#include "engine/input/input.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/touch_surface.h"
#include "engine/widgets/ui_builder.h"
#include "engine/widgets/ui_math.h"
#include "ui/hud_layout.h"
#include "ui/interface_look.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vt {
namespace {

// The track ahead of the runner as the run camera shows it, as fractions of the screen (x from
// the left, y from the bottom): the lanes from the runner's feet up to where they meet the
// horizon.
constexpr float kBandLeft = 0.3f, kBandRight = 0.7f, kBandBottom = 0.135f, kBandTop = 0.87f;

class HudLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    Input::Reset();
    SceneObject* interface = engine.CreateObject("Interface");
    canvas = interface->AddComponent<Canvas>();
    interface->AddComponent<RectTransform>();
    LoadReport report;
    hud = BuildObject(Json{{"prefab", "ui/play_hud"}}, interface, report, "play_hud", true);
    ASSERT_TRUE(hud && report.ok()) << report.Summary();
  }
  SceneObject* Find(const char* name) const { return hud->FindDescendant(name); }
  void Show(const char* name) {
    SceneObject* o = Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->SetActive(true);
  }
  // Everything a run can have on screen at one moment: the rival, the hoverboard reminder,
  // two power-up bars, both bought-item buttons, the booster meter and a task pop-up, or on
  // the first run the guide with its keys in the pop-up's place.
  void ShowAFullRun(bool firstRun = false) {
    for (const char* name : {"panelHighScoreNow", "buttonHoverboard", "backgroundMeter", "frameScorebooster"})
      Show(name);
    if (firstRun)
      for (const char* name : {"panelGameGuide", "ArrowGuide", "KeySpace"}) Show(name);
    else
      Show("MessageBox");
    for (int i = 0; i < 7; ++i) {
      Show(("Segment" + std::to_string(i)).c_str());
      Show(("Highlight" + std::to_string(i)).c_str());
    }
    SceneObject* bars = Find("containMesItems");
    for (const char* bar : {"panelShowEatItemsLeft", "panelShowEatItemsRight"}) {
      SceneObject* clone = engine.Instantiate(*Find(bar), bars);
      clone->SetActive(true);
    }
    // The head start and booster buttons fill their holder.
    SceneObject* button = engine.CreateObject("Button", Find("containButtonBuy"));
    button->AddComponent<RectTransform>()->SetStretch();
    button->AddComponent<Image>();
  }
  // Calls `visit` with each drawn graphic's screen box.
  void ForEachDrawn(Vec2 screen, const std::function<void(const SceneObject&, const Rect&)>& visit) {
    canvas->Refresh(screen);
    for (const UiNode& node : canvas->nodes()) {
      const SceneObject* o = node.object;
      if (!o || !o->activeInHierarchy() || node.alpha <= 0) continue;
      const Graphic* g = o->GetComponent<Image>();
      if (!g) g = o->GetComponent<Text>();
      // The touch surface takes the whole screen's presses and draws nothing.
      if (!g || o->GetComponent<TouchSurface>()) continue;
      if (const auto* t = dynamic_cast<const Text*>(g); t && t->text.empty()) continue;
      Rect box = TransformedBounds(node.toScreen, node.rect);
      // An image's own triangles: a dial's segment draws only its slice of its square.
      if (const auto* image = dynamic_cast<const Image*>(g)) {
        UiMesh mesh;
        image->BuildMesh(node.rect, mesh);
        if (mesh.vertexCount == 0) continue;
        Vec2 lo = Apply(node.toScreen, mesh.positions[0]), hi = lo;
        for (std::size_t i = 0; i < mesh.vertexCount; ++i) {
          const Vec2 p = Apply(node.toScreen, mesh.positions[i]);
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
        box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      }
      visit(*o, box);
    }
  }
  Rect ScreenBox(const char* name) {
    const auto* r = Find(name)->GetComponent<RectTransform>();
    return TransformedBounds(r->localToScreen(), r->rect());
  }

  Engine engine;
  Canvas* canvas = nullptr;
  SceneObject* hud = nullptr;
};

TEST_F(HudLayoutTest, NothingCoversTheTrackAheadAtAnyWindowSize) {
  ShowAFullRun();
  for (const bool firstRun : {false, true})
  for (const Vec2 screen : {Vec2(480, 800), Vec2(1280, 720), Vec2(540, 960)}) {
    SCOPED_TRACE(std::string(firstRun ? "first run " : "") + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    // The first run's reminder rises over the guide, over the runner, for its few seconds: left out.
    if (firstRun) Find("MessageBox")->SetActive(false), ShowAFullRun(true);
    const Rect band{kBandLeft * screen.x, (1 - kBandTop) * screen.y, (kBandRight - kBandLeft) * screen.x,
                    (kBandTop - kBandBottom) * screen.y};
    int drawn = 0;
    ForEachDrawn(screen, [&](const SceneObject& o, const Rect& box) {
      ++drawn;
      const Rect over = Intersect(box, band);
      EXPECT_TRUE(over.width <= 0.5f || over.height <= 0.5f)
          << o.Path() << " lies over the track: " << box.x << "," << box.y << " " << box.width << "x" << box.height;
      EXPECT_TRUE(box.x >= -0.5f && box.y >= -0.5f && box.xMax() <= screen.x + 0.5f && box.yMax() <= screen.y + 0.5f)
          << o.Path() << " leaves the screen";
    });
    EXPECT_GT(drawn, 40) << "the run's HUD is on screen";
  }
}

TEST_F(HudLayoutTest, TheLongestNumbersFitTheirBoxes) {
  ShowAFullRun();
  struct Case {
    const char* label;
    const char* longest;
  } cases[] = {{"textScorePlay", "99999999"},  {"textCoinPlay", "999999"}, {"textXPointPlay", "x30"},
               {"textHighScore", "9999999"},   {"textWorldScore", "99999999"}};
  for (const Vec2 screen : {Vec2(480, 800), Vec2(1280, 720)}) {
    canvas->Refresh(screen);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      Text* t = Find(c.label)->GetComponent<Text>();
      t->SetText(c.longest);
      const float width = t->gameObject()->GetComponent<RectTransform>()->rect().width;
      EXPECT_LE(t->PreferredSize(canvas->scale()).x, width) << c.longest << " overflows";
    }
  }
}

TEST_F(HudLayoutTest, RightToLeftSwapsTheCornersButNotTheArrowKeys) {
  ShowAFullRun(true);
  auto* layout = hud->GetComponent<HudLayout>();
  ASSERT_NE(layout, nullptr);
  const Vec2 screen{480, 800};
  canvas->Refresh(screen);
  const float middle = screen.x / 2;
  EXPECT_GT(ScreenBox("textScorePlay").x, middle);
  EXPECT_LT(ScreenBox("panelHighScoreNow").xMax(), middle);
  const Rect leftKey = ScreenBox("KeyLeft"), rightKey = ScreenBox("KeyRight");

  layout->SetRightToLeft(true);
  canvas->Refresh(screen);
  EXPECT_LT(ScreenBox("textScorePlay").xMax(), middle) << "the score moves to the left";
  EXPECT_EQ(Find("textScorePlay")->GetComponent<Text>()->alignment, TextAnchor::kUpperLeft);
  EXPECT_GT(ScreenBox("panelHighScoreNow").x, middle) << "the rival moves to the right";
  EXPECT_GT(ScreenBox("backgroundMeter").x, middle) << "the meter follows the booster button";
  EXPECT_GT(ScreenBox("containButtonBuy").x, middle);
  EXPECT_EQ(ScreenBox("KeyLeft"), leftKey) << "the left key stays left";
  EXPECT_EQ(ScreenBox("KeyRight"), rightKey);
  const Rect band{kBandLeft * screen.x, (1 - kBandTop) * screen.y, (kBandRight - kBandLeft) * screen.x,
                  (kBandTop - kBandBottom) * screen.y};
  ForEachDrawn(screen, [&](const SceneObject& o, const Rect& box) {
    const Rect over = Intersect(box, band);
    EXPECT_TRUE(over.width <= 0.5f || over.height <= 0.5f) << o.Path() << " lies over the track, mirrored";
  });

  layout->SetRightToLeft(false);
  canvas->Refresh(screen);
  EXPECT_GT(ScreenBox("textScorePlay").x, middle) << "and back";
  EXPECT_EQ(Find("textScorePlay")->GetComponent<Text>()->alignment, TextAnchor::kUpperRight);
}

TEST_F(HudLayoutTest, TheHudKeepsToThePalette) {
  const std::function<void(const SceneObject&)> check = [&](const SceneObject& o) {
    for (const Component* c : o.components())
      if (const auto* g = dynamic_cast<const Graphic*>(c)) {
        EXPECT_TRUE(look::InPalette(g->color)) << o.Path() << " has a colour off the palette";
        if (const auto* t = dynamic_cast<const Text*>(g); t && t->outlineWidth > 0) {
          EXPECT_NEAR(t->outlineColor.r, look::kOutline.r, 0.002f) << o.Path() << " outlines off the look";
          EXPECT_NEAR(t->outlineColor.b, look::kOutline.b, 0.002f) << o.Path();
        }
      }
    for (const SceneObject* child : o.transform().children()) check(*child);
  };
  check(*hud);
}

}  // namespace
}  // namespace vt
