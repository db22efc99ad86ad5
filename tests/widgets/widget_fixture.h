#pragma once
// A fresh engine and pointer per test, a canvas on a 480 x 800 screen (one pixel per unit
// unless a test changes the screen), element builders, and a pointer driven frame by frame
// through Input as a back end would feed it.

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/register_widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace vt::test {

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWidgetComponents();
    Input::Reset();
    Input::SetScreenSize({480, 800});
    PointerRouter::Reset();
    root = engine.CreateObject("Canvas");
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
  }
  void TearDown() override {
    Input::Reset();
    PointerRouter::Reset();
  }

  /// A fixed-size element centred at `position` (canvas units from the lower left) when its
  /// parent is the canvas.
  RectTransform* Element(const std::string& name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = engine.CreateObject(name, parent ? parent : root);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetFixed({0, 0}, size, position);
    return rt;
  }
  /// An element with a plain image that takes the pointer.
  template <class T = Image>
  T* Widget(const std::string& name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    RectTransform* rt = Element(name, position, size, parent);
    if constexpr (!std::is_same_v<T, Image>) rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<T>();
  }

  /// Canvas units to screen pixels for the current screen.
  Vec2 Screen(Vec2 canvasPoint) const {
    const float s = canvas->ScaleFor(Input::screenSize());
    return {canvasPoint.x * s, Input::screenSize().y - canvasPoint.y * s};
  }
  void Frame() {
    Input::BeginFrame();
    engine.Tick(1.0 / 60.0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Press(Vec2 at) {
    Input::FeedPointerDown(Screen(at));
    Frame();
  }
  void Move(Vec2 to) {
    Input::FeedPointerMove(Screen(to));
    Frame();
  }
  void Release(Vec2 at) {
    Input::FeedPointerUp(Screen(at));
    Frame();
  }
  /// Press, move there in `steps` frames, release.
  void Drag(Vec2 from, Vec2 to, int steps) {
    Press(from);
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
    Release(to);
  }

  Engine engine;
  SceneObject* root = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace vt::test
