#pragma once
// Where an interface element sits inside its parent's rectangle. Canvas units are reference
// pixels of the 480 x 800 layout, x right and y up. The anchors are fractions of the parent's
// rectangle (0, 0 its lower left, 1, 1 its upper right); when they coincide the element has a
// fixed size (sizeDelta), when they differ it stretches with the parent and sizeDelta is what
// it adds to the span. anchoredPosition puts the pivot relative to the anchors' reference
// point. Rotation (about z, degrees, counter-clockwise) and scale (x, y) come from the
// object's Transform and apply about the pivot; the Transform's position is not used.

#include "engine/widgets/ui_component.h"
#include "engine/widgets/ui_math.h"

#include <cstdint>

namespace vt {

class Canvas;

class RectTransform : public UiComponent {
  VT_COMPONENT(RectTransform)
 public:
  UiKind kind() const override { return UiKind::kRectTransform; }
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};

  void Reflect(FieldVisitor& v) override;

  /// Anchors spanning the whole parent, no size of its own: fills the parent.
  void SetStretch();
  /// A fixed-size element at the given anchor point.
  void SetFixed(Vec2 anchor, Vec2 size, Vec2 position = {0, 0});

  // --- the canvas's last layout (this frame once the canvas has routed input or drawn) ---
  /// The element's rectangle in its own space: the pivot is the origin.
  const Rect& rect() const { return rect_; }
  Vec2 size() const { return {rect_.width, rect_.height}; }
  /// From the element's space to screen pixels (origin top-left, y down).
  const Mat3& localToScreen() const { return toScreen_; }
  /// A screen point in the element's space.
  Vec2 ScreenToLocal(Vec2 screen) const { return Apply(glm::inverse(toScreen_), screen); }
  /// Whether a screen point is inside the rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;
  /// The canvas that laid it out last, if it still does.
  Canvas* canvas() const;
  /// anchoredPosition as the last layout used it (it may have moved since).
  Vec2 laidOutPosition() const { return laidOutPosition_; }

 private:
  friend class Canvas;
  Rect rect_;
  Mat3 toScreen_{1.0f};
  Vec2 laidOutPosition_{0, 0};
  Canvas* canvas_ = nullptr;
  std::uint64_t layoutStamp_ = 0;
};

}  // namespace vt
