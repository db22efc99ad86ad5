#pragma once
// Layout groups place their active children (those with a RectTransform and no LayoutElement
// that ignores layout) during the canvas's layout pass: they anchor each child at the group's
// upper left and set its position and size. A ContentSizeFitter on the group then sizes the
// group to what its children need, which is how a scroll view's content grows with its rows.

#include "engine/widgets/ui_component.h"
#include "engine/widgets/ui_enums.h"
#include "engine/widgets/ui_node.h"

#include <vector>

namespace vt {

class RectTransform;

/// Space kept free inside a group's edges, in canvas units.
struct RectPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
  void Reflect(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
  }
};

class LayoutGroup : public UiComponent, public UiLayoutHook {
 public:
  UiKind kind() const override { return UiKind::kLayoutGroup; }
  UiLayoutHook* AsLayoutHook() override { return this; }
  RectPadding padding;
  /// Where the children sit when they take less room than the group has.
  TextAnchor childAlignment = TextAnchor::kUpperLeft;

  /// What the group needs around its children, in canvas units.
  virtual Vec2 PreferredSize(float scale) = 0;
  void OnCanvasLayout(const UiNode& node, float scale) override;

 protected:
  virtual void Arrange(const Rect& rect, float scale) = 0;
  void ReflectGroup(FieldVisitor& v);
  /// The children the group lays out, in order.
  const std::vector<RectTransform*>& LaidOutChildren();
  /// Puts a child's upper-left corner `x` right of and `y` below the group's inner upper-left
  /// corner, with the given size.
  void Place(RectTransform& child, float x, float y, float w, float h) const;

 private:
  std::vector<RectTransform*> children_;
};

/// Children in a column (vertical) or a row (horizontal).
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  /// Size the children along that axis from their preferred size (or, across the group's
  /// direction, to the group's inner size) instead of leaving their own.
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  /// Share the room left over along the group's direction among the children.
  bool forceExpandWidth = false;
  bool forceExpandHeight = false;

  void Reflect(FieldVisitor& v) override;
  Vec2 PreferredSize(float scale) override;

 protected:
  explicit LinearLayoutGroup(bool vertical);
  void Arrange(const Rect& rect, float scale) override;

 private:
  Vec2 ChildSize(RectTransform& child, float scale, float innerCross) const;
  bool vertical_;
};

class VerticalLayoutGroup : public LinearLayoutGroup {
  VT_COMPONENT(VerticalLayoutGroup)
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) { controlChildWidth = true; }
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
  VT_COMPONENT(HorizontalLayoutGroup)
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) { controlChildHeight = true; }
};

}  // namespace vt
