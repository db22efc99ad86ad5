/*
 * Measures how large an element wants to be, for layout code to use. PreferredSize starts from
 * CurrentSize, lets an enabled group or, failing that, enabled text replace it, and applies the
 * LayoutElement last. A group measures its children in turn, so the call can recurse down the
 * hierarchy.
 */
#include "engine/widgets/layout_element.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

namespace vt {

void LayoutElement::Reflect(FieldVisitor& v) {
  v.Field("ignoreLayout", ignoreLayout);
  v.Field("minWidth", minWidth);
  v.Field("minHeight", minHeight);
  v.Field("preferredWidth", preferredWidth);
  v.Field("preferredHeight", preferredHeight);
}

Vec2 CurrentSize(const RectTransform& e) {
  return {e.anchorMin.x == e.anchorMax.x ? e.sizeDelta.x : e.rect().width,
          e.anchorMin.y == e.anchorMax.y ? e.sizeDelta.y : e.rect().height};
}

Vec2 PreferredSize(RectTransform& e, float scale) {
  SceneObject* o = e.gameObject();
  Vec2 size = CurrentSize(e);
  if (auto* group = FindUi<LayoutGroup>(o, UiKind::kLayoutGroup); group && group->enabled()) {
    size = group->PreferredSize(scale);
  } else if (auto* text = FindUi<Text>(o, UiKind::kText); text && text->enabled()) {
    // Wrapping text is measured at the element's current width; 0 is passed when it does not wrap.
    size = text->PreferredSize(scale, text->wrap ? size.x : 0);
  }
  if (auto* le = FindUi<LayoutElement>(o, UiKind::kLayoutElement); le && le->enabled()) {
    if (le->preferredWidth >= 0) size.x = le->preferredWidth;
    if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    // The minimum comes after the preferred size and so wins: preferred 50 with minimum 80 gives
    // 80.
    if (le->minWidth >= 0) size.x = std::max(size.x, le->minWidth);
    if (le->minHeight >= 0) size.y = std::max(size.y, le->minHeight);
  }
  return size;
}

}  // namespace vt
