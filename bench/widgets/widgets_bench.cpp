// Interface frame cost: a results page (a header, a row of buttons, a scrolled list of 50
// leaderboard rows with avatars, names, scores and like buttons) and an in-run display whose
// counters change every frame, routed, laid out and turned into a draw list each frame as
// the renderer would ask for it, with the finger dragging the list. Reports the draw list's
// commands (draw calls) and vertices, and heap allocations per frame after warm-up.
//   widgets_bench [--benchmark_filter=...]

#include "engine/base/allocation_counter.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/content_size_fitter.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/register_widgets.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace vt {
namespace {

// Builds a widget tree in code, replays a fixed finger gesture over it, and times how long each
// frame takes from input to collected draw lists. Page owns the engine and the tree, and its Frame
// method derives the finger position and the counters from the frame number, so the numbers must
// run on without gaps from the warm-up into the timed loop. The draw lists left by the last frame
// supply the reported sizes. Two further benchmarks skip the tree and drive TextLayout directly,
// one with changing text and one with best fit.
long long Allocations() { return static_cast<long long>(AllocationCount()); }

// The parameters take position before size, but SetFixed takes size before position. Both are
// Vec2, so a swap would compile without complaint.
SceneObject* Element(Engine& e, SceneObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject* o = e.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->SetFixed(anchor, size, position);
  return o;
}

// The text sits on a child object stretched over its parent, so the parent's rectangle serves as
// the text box and the parent can carry an image or a button of its own.
Text* Label(Engine& e, SceneObject* parent, const char* text, float size, TextAnchor align, float outline = 0) {
  SceneObject* o = e.CreateObject("Label", parent);
  o->AddComponent<RectTransform>()->SetStretch();
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->outlineWidth = outline;
  return t;
}

Image* Sprite(SceneObject* o, const char* sprite, Color color, bool sliced = true) {
  auto* i = o->AddComponent<Image>();
  // The full qualification is needed because inside this function plain Sprite names the function,
  // which hides the asset type.
  i->SetSprite(Assets<::vt::Sprite>::Find(sprite));
  i->imageType = sliced ? ImageType::kSliced : ImageType::kSimple;
  i->color = color;
  return i;
}

// The pointers refer to components of objects made by this page's engine, so they are of use only
// while the page lives.
struct Page {
  Engine engine;
  Canvas* canvas = nullptr;
  Text* score = nullptr;
  Text* coins = nullptr;
  Image* cooldown = nullptr;

  Page() {
    RegisterWidgetComponents();
    // Input and PointerRouter are used without an instance, so their state outlives a page. The
    // benchmark library may call the function several times and a run can end in mid-drag, hence
    // the resets before each new tree.
    Input::Reset();
    // Must agree with the 540 by 960 passed to CollectDrawLists in Frame.
    Input::SetScreenSize({540, 960});
    PointerRouter::Reset();
    SceneObject* root = engine.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    canvas = root->AddComponent<Canvas>();
    SceneObject* bg = Element(engine, root, "Background", {0, 0}, {0, 0}, {0, 0});
    bg->GetComponent<RectTransform>()->SetStretch();
    Sprite(bg, "ui/radial", {0.3f, 0.55f, 0.9f, 1}, false);

    SceneObject* header = Element(engine, root, "Header", {0.5f, 1}, {0, -60}, {440, 90});
    Sprite(header, "ui/panel", {1, 1, 1, 1});
    Label(engine, header, "WEEKLY TOP", 40, TextAnchor::kMiddleCenter, 3);
    for (int i = 0; i < 4; ++i) {
      // Tab centres fall at -165, -55, 55 and 165; at 100 wide this leaves gaps of 10 and keeps
      // the row centred.
      SceneObject* b = Element(engine, root, "Tab", {0.5f, 1}, {-165.0f + 110 * i, -150}, {100, 56});
      Sprite(b, "ui/pill", {1, 0.8f, 0.25f, 1});
      b->AddComponent<Button>();
      Label(engine, b, i == 0 ? "World" : i == 1 ? "Country" : i == 2 ? "Friends" : "Doge", 20, TextAnchor::kMiddleCenter, 2);
    }

    SceneObject* view = Element(engine, root, "List", {0.5f, 0.5f}, {0, -60}, {440, 520});
    Sprite(view, "ui/box", {0, 0, 0, 0.25f});
    view->AddComponent<Mask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = Element(engine, view, "Content", {0, 1}, {0, 0}, {0, 0});
    auto* crt = content->GetComponent<RectTransform>();
    // Element gave a single anchor point at the top left; moving anchorMax to the right corner
    // spans the view's top edge. With the pivot at the top, added height extends downwards. Fifty
    // rows of 72 with 49 gaps of 6 come to 3894 units against a view of 520, so there is plenty to
    // scroll.
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    content->AddComponent<VerticalLayoutGroup>()->spacing = 6;
    content->AddComponent<ContentSizeFitter>();
    scroll->content = crt;
    // One texture is shared by all fifty avatars, so the draw call count does not reflect a
    // different picture per player.
    auto avatar = std::make_shared<Texture>(64, 64, PackRgba(200, 120, 80));
    for (int i = 0; i < 50; ++i) {
      SceneObject* row = Element(engine, content, "Row", {0, 0}, {0, 0}, {440, 72});
      Sprite(row, "ui/box", i % 2 ? Color{0.92f, 0.92f, 0.92f, 1} : Color{1, 1, 1, 1});
      char rank[8], name[32], points[16];
      std::snprintf(rank, sizeof rank, "%d", i + 1);
      std::snprintf(name, sizeof name, "Player %02d", i);
      // Scores fall from 100000 in the first row to 39534 in the last.
      std::snprintf(points, sizeof points, "%d", 100000 - i * 1234);
      Label(engine, Element(engine, row, "Index", {0, 0.5f}, {30, 0}, {50, 60}), rank, 26, TextAnchor::kMiddleCenter);
      Element(engine, row, "Avatar", {0, 0.5f}, {90, 0}, {56, 56})->AddComponent<RawImage>()->SetTexture(avatar);
      Label(engine, Element(engine, row, "Name", {0, 0.5f}, {210, 0}, {160, 60}), name, 24, TextAnchor::kMiddleLeft);
      Label(engine, Element(engine, row, "Score", {1, 0.5f}, {-120, 0}, {120, 60}), points, 24, TextAnchor::kMiddleRight);
      SceneObject* like = Element(engine, row, "Like", {1, 0.5f}, {-34, 0}, {48, 48});
      Sprite(like, "ui/circle_button", {1, 0.4f, 0.5f, 1}, false);
      like->AddComponent<Button>();
    }

    SceneObject* hud = Element(engine, root, "Hud", {0, 1}, {120, -30}, {220, 50});
    score = Label(engine, hud, "0", 34, TextAnchor::kMiddleLeft, 2);
    coins = Label(engine, Element(engine, root, "Coins", {1, 1}, {-100, -30}, {180, 50}), "0", 30,
                  TextAnchor::kMiddleRight, 2);
    SceneObject* cd = Element(engine, root, "Cooldown", {0.5f, 0}, {0, 80}, {90, 90});
    cooldown = Sprite(cd, "ui/circle", {1, 0.4f, 0.3f, 1}, false);
    // Sprite can only choose sliced or simple, so the type is replaced here for the fillAmount
    // that Frame sets.
    cooldown->imageType = ImageType::kFilled;
  }

  // One frame: the finger drags the list up and down, the counters change, then the renderer
  // collects the draw lists.
  std::size_t Frame(long long i, std::vector<const UiDrawList*>& lists) {
    // A cycle lasts 60 frames: y starts at 520, climbs 8 a frame to 760 at phase 30, and is back
    // at 528 at phase 59.
    const int phase = static_cast<int>(i % 60);
    const Vec2 at{270, 520 + 8.0f * static_cast<float>(phase < 30 ? phase : 60 - phase)};
    // Each cycle is one whole drag, pressed at phase 0 and released at phase 59. Starting the
    // count in mid-cycle would send moves with no press before them.
    if (phase == 0) Input::FeedPointerDown(at);
    else if (phase == 59) Input::FeedPointerUp(at);
    else Input::FeedPointerMove(at);
    Input::BeginFrame();
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lld", i * 37);
    score->SetText(buffer);
    // Integer division holds this text for three frames, so frames 6, 7 and 8 all show 2, while
    // the score differs on each frame.
    std::snprintf(buffer, sizeof buffer, "%lld", i / 3);
    coins->SetText(buffer);
    cooldown->fillAmount = static_cast<float>(phase) / 60.0f;
    engine.Tick(1.0 / 60.0);
    // Clearing keeps the capacity, so refilling does not allocate as long as the caller reserved
    // enough.
    lists.clear();
    for (UiDrawSource* s : UiDrawSources()) s->CollectDrawLists(540, 960, lists);
    return lists.size();
  }
};

void BM_ResultsPageFrame(benchmark::State& state) {
  Page page;
  std::vector<const UiDrawList*> lists;
  lists.reserve(8);
  long long frame = 0;
  for (; frame < 600; ++frame) page.Frame(frame, lists);  // warm-up: every glyph and size seen
  const long long before = Allocations();
  long long frames = 0;
  for (auto _ : state) {
    // The warm-up stops after ten full cycles, so the first timed frame is number 600, at phase 0
    // with a fresh press.
    page.Frame(frame++, lists);
    ++frames;
  }
  // Taken before the counters are filled in, because adding those entries can allocate too.
  const long long allocations = Allocations() - before;
  std::size_t commands = 0, vertices = 0;
  // Frame clears the lists on each call, so these sums describe the last frame and not the whole
  // run.
  for (const UiDrawList* l : lists) {
    commands += l->commands.size();
    vertices += l->vertices.size();
  }
  state.counters["draw_calls"] = static_cast<double>(commands);
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["nodes"] = static_cast<double>(page.canvas->nodes().size());
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_ResultsPageFrame)->Unit(benchmark::kMicrosecond);

// A new text laid out from scratch every time (a counter that changes), glyphs already cached.
void BM_TextLayoutCounter(benchmark::State& state) {
  auto font = Font::FromName(Font::kDefaultName);
  TextLayout layout;
  TextStyle style;
  // The style holds a bare pointer, so font has to stay in scope for as long as the style is used.
  style.font = font.get();
  style.pixelSize = 40;
  style.outline = 3;
  char buffer[32];
  long long i = 0;
  for (; i < 1000; ++i) {
    std::snprintf(buffer, sizeof buffer, "SCORE %lld", i * 7919);
    layout.Layout(buffer, style, {400, 80});
  }
  for (auto _ : state) {
    // The count carries on from the warm-up, which ended at 7911081; the first timed text is SCORE
    // 7919000, and each later one differs from the one before.
    std::snprintf(buffer, sizeof buffer, "SCORE %lld", (i++) * 7919);
    layout.Layout(buffer, style, {400, 80});
    // Keeps the compiler from discarding a layout whose result is otherwise unread.
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
}
BENCHMARK(BM_TextLayoutCounter)->Unit(benchmark::kMicrosecond);

// A paragraph with best fit: several measuring passes per layout.
void BM_TextBestFitParagraph(benchmark::State& state) {
  auto font = Font::FromName(Font::kDefaultName);
  TextLayout layout;
  TextStyle style;
  style.font = font.get();
  style.wrap = true;
  style.bestFit = true;
  style.minPixelSize = 12;
  style.maxPixelSize = 48;
  const char* text = "Complete 10 tasks to get <color=#00ffffff>1 scratch card</color>. Stay in the same lane for 30 "
                     "seconds, collect 100 diamonds and jump 20 times.";
  for (auto _ : state) {
    layout.Layout(text, style, {380, 160});
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
  // The size chosen by the last layout, reported because a time is only comparable with another
  // run that settled on the same size.
  state.counters["pixel_size"] = layout.pixelSize;
}
BENCHMARK(BM_TextBestFitParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt

// Stays outside the namespaces because the macro defines main.
BENCHMARK_MAIN();
