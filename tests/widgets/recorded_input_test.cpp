// Widgets driven by a recorded input script, replayed through the input system as a headless
// run with --input would.

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/scene/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/register_widgets.h"
#include "engine/widgets/scroll_rect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vt {
namespace {

// Without the variable the path is taken from the working directory, as in "./tests/replays/" plus
// the name. The null check comes first because a std::string can't be built from a null pointer.
std::string ReplayPath(const char* name) {
  const char* root = std::getenv("VT_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/replays/" + name;
}

TEST(RecordedInputTest, AReplayClicksAButtonOnceAndDragsAList) {
  // Input is shared static state, so whatever an earlier test fed it is cleared before the replay
  // starts.
  Input::Reset();
  RegisterWidgetComponents();
  InputSystem input({.replayPath = ReplayPath("click_and_scroll.txt")});
  ASSERT_TRUE(input.ok()) << input.error();
  Engine engine;
  // The engine is given a pointer to the input system, which is declared first and so is destroyed
  // after the engine.
  engine.AddSystem(&input);

  SceneObject* root = engine.CreateObject("UI");
  root->AddComponent<Canvas>();
  // A button in the middle of the screen.
  SceneObject* play = engine.CreateObject("Play", root);
  play->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {200, 80});
  play->AddComponent<Image>();
  auto* button = play->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  // A list along the bottom of the screen.
  SceneObject* view = engine.CreateObject("List", root);
  auto* viewRect = view->AddComponent<RectTransform>();
  viewRect->SetFixed({0.5f, 0}, {400, 240}, {0, 130});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  SceneObject* content = engine.CreateObject("Content", view);
  auto* contentRect = content->AddComponent<RectTransform>();
  // The content hangs from the top edge at the view's full width. It is 1200 tall in a 240 view,
  // so it can travel 960, and a growing y means the list has moved up.
  contentRect->anchorMin = {0, 1};
  contentRect->anchorMax = {1, 1};
  contentRect->pivot = {0.5f, 1};
  contentRect->sizeDelta = {0, 1200};
  scroll->content = contentRect;
  scroll->viewport = viewRect;
  scroll->horizontal = false;

  float releasedAt = 0;
  // Sixty ticks of 1/60 are one second, which has to cover the whole script and the glide after
  // it.
  for (int frame = 1; frame <= 60; ++frame) {
    engine.Tick(1.0 / 60);
    // Taken after tick 25, once the recorded drag has let go. This number is tied to the timing in
    // the replay file, so a change there may need one here.
    if (frame == 25) releasedAt = contentRect->anchoredPosition.y;
  }
  EXPECT_EQ(clicks, 1) << "the tap clicks; the press that slid off does not";
  EXPECT_GT(releasedAt, 150) << "the drag moved the list up with the finger";
  EXPECT_GT(contentRect->anchoredPosition.y, releasedAt + 20) << "the flick carried it on";
  EXPECT_TRUE(input.player().finished());
}

}  // namespace
}  // namespace vt
