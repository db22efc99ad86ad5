/*
 * Measures a group's children and writes their anchors, sizes and positions. The canvas layout
 * hook calls Arrange, which collects the children, adds up their sizes to find the spare room,
 * then places them one after another. PreferredSize runs the same measurement without placing
 * anything. Both go through ChildSize, so a child's fitter and the control flags count the same
 * way in each.
 */
#include "engine/widgets/layout_group.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/content_size_fitter.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/rect_transform.h"

#include <algorithm>

namespace vt {

void LayoutGroup::ReflectGroup(FieldVisitor& v) {
  v.Field("padding", padding);
  v.Field("childAlignment", childAlignment);
}

void LayoutGroup::OnCanvasLayout(const UiNode& node, float scale) {
  if (enabled()) Arrange(node.rect, scale);
}

// Refills and returns the group's own buffer, so the result holds only until the next call on this
// group. Measuring a nested group during the loop is fine, since that group fills its own buffer.
// Skipped children keep their anchors and size.
const std::vector<RectTransform*>& LayoutGroup::LaidOutChildren() {
  children_.clear();
  for (SceneObject* child : transform().children()) {
    if (!child->activeSelf()) continue;
    auto* rt = FindUi<RectTransform>(child, UiKind::kRectTransform);
    if (!rt) continue;
    if (auto* le = FindUi<LayoutElement>(child, UiKind::kLayoutElement); le && le->enabled() && le->ignoreLayout) continue;
    children_.push_back(rt);
  }
  return children_;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) const {
  // With both anchors at one point, sizeDelta is the size itself, and CurrentSize reads it back on
  // the next pass.
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = {w, h};
  // Anchored at the group's upper-left corner, so the position is the pivot's offset from it.
  const float left = padding.left + x;
  const float top = padding.top + y;
  // The y axis points up, hence the minus sign. A 100 x 40 child with a centred pivot, at left 10
  // and top 5, gets (60, -25).
  child.anchoredPosition = {left + child.pivot.x * w, -(top + (1 - child.pivot.y) * h)};
}

LinearLayoutGroup::LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

void LinearLayoutGroup::Reflect(FieldVisitor& v) {
  ReflectGroup(v);
  v.Field("spacing", spacing);
  v.Field("controlChildWidth", controlChildWidth);
  v.Field("controlChildHeight", controlChildHeight);
  v.Field("forceExpandWidth", forceExpandWidth);
  v.Field("forceExpandHeight", forceExpandHeight);
}

// An innerCross below 0 means the group's inner size is not known, as when PreferredSize measures;
// the child's cross size is then its own or its fitter's.
Vec2 LinearLayoutGroup::ChildSize(RectTransform& child, float scale, float innerCross) const {
  const auto* fitter = FindUi<ContentSizeFitter>(child.gameObject(), UiKind::kContentSizeFitter);
  const bool fitsWidth = fitter && fitter->enabled() && fitter->horizontalFit == FitMode::kPreferredSize;
  const bool fitsHeight = fitter && fitter->enabled() && fitter->verticalFit == FitMode::kPreferredSize;
  Vec2 size = CurrentSize(child);
  // Measuring may walk a nested group or a text, so it is skipped when no flag or fitter asks for
  // it.
  if (controlChildWidth || controlChildHeight || fitsWidth || fitsHeight) {
    const Vec2 preferred = vt::PreferredSize(child, scale);
    if ((controlChildWidth && !vertical_) || fitsWidth) size.x = preferred.x;
    if ((controlChildHeight && vertical_) || fitsHeight) size.y = preferred.y;
  }
  // Across the group's direction a controlled child takes the whole inner size.
  if (vertical_ && controlChildWidth && innerCross >= 0) size.x = innerCross;
  // This runs after the fitter's result and replaces it: across the group, the control flag wins.
  if (!vertical_ && controlChildHeight && innerCross >= 0) size.y = innerCross;
  return size;
}

Vec2 LinearLayoutGroup::PreferredSize(float scale) {
  float along = 0, across = 0;
  const auto& children = LaidOutChildren();
  for (RectTransform* c : children) {
    const Vec2 s = ChildSize(*c, scale, -1);
    along += vertical_ ? s.y : s.x;
    across = std::max(across, vertical_ ? s.x : s.y);
  }
  // Gaps lie only between children, so three children add two. The test also keeps the unsigned
  // size() - 1 from wrapping when there are none.
  if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
  return vertical_ ? Vec2{across + padding.left + padding.right, along + padding.top + padding.bottom}
                   : Vec2{along + padding.left + padding.right, across + padding.top + padding.bottom};
}

void LinearLayoutGroup::Arrange(const Rect& rect, float scale) {
  const float innerW = std::max(0.0f, rect.width - padding.left - padding.right);
  const float innerH = std::max(0.0f, rect.height - padding.top - padding.bottom);
  const auto& children = LaidOutChildren();
  // The lines below subtract one from the count and divide by it, so an empty group has to stop
  // here.
  if (children.empty()) return;
  const float innerAlong = vertical_ ? innerH : innerW;
  const float innerCross = vertical_ ? innerW : innerH;
  float total = spacing * static_cast<float>(children.size() - 1);
  for (RectTransform* c : children) {
    const Vec2 s = ChildSize(*c, scale, innerCross);
    total += vertical_ ? s.y : s.x;
  }
  const bool expand = vertical_ ? forceExpandHeight : forceExpandWidth;
  // Equal shares of the spare room: 300 inside, three children of 80 and spacing 15 total 270, so
  // each grows by 10. Children that already overflow are not shrunk.
  const float extra = expand && total < innerAlong ? (innerAlong - total) / static_cast<float>(children.size()) : 0;
  const Vec2 align = AnchorFraction(childAlignment);
  // Expanding children start at the edge because the spare room has gone into them. Otherwise
  // alignment shifts the whole run, and the clamp makes an overflowing run start at the edge too.
  float pos = expand ? 0 : std::max(0.0f, innerAlong - total) * (vertical_ ? align.y : align.x);
  for (RectTransform* c : children) {
    // Measured before Place overwrites the sizeDelta and anchors that CurrentSize reads.
    Vec2 s = ChildSize(*c, scale, innerCross);
    if (vertical_) {
      s.y += extra;
      // Not clamped, unlike the position along the group: a child of 120 in a width of 100,
      // aligned at 0.5, gets x = -10 and sticks out on both sides.
      const float x = (innerW - s.x) * align.x;
      Place(*c, x, pos, s.x, s.y);
      pos += s.y + spacing;
    } else {
      s.x += extra;
      const float y = (innerH - s.y) * align.y;
      Place(*c, pos, y, s.x, s.y);
      pos += s.x + spacing;
    }
  }
}

}  // namespace vt
