/*
 * Turns press, hover, focus and interactability into one tint on the target graphic, and a
 * completed press or a Submit into OnClicked. Pointer callbacks change a flag and then call
 * UpdateVisual, while the canvas layout catches changes of interactability that came from
 * elsewhere.
 */
#include "engine/widgets/selectable.h"

#include "engine/scene/scene_object.h"

namespace vt {

void Selectable::ReflectSelectable(FieldVisitor& v) {
  v.Field("interactable", interactable);
  v.Field("targetGraphic", targetGraphic);
  v.Field("normalColor", normalColor);
  v.Field("highlightedColor", highlightedColor);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("focusedColor", focusedColor);
  v.Field("focusScale", focusScale);
  v.Field("fadeDuration", fadeDuration);
  v.Field("cancel", cancel);
}

void Selectable::UpdateVisual(bool instant) {
  Graphic* g = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
  if (!g) return;
  // The first state that holds wins, so a disabled element shows no press, focus or hover.
  const Color& c = !IsInteractable() ? disabledColor
                   : pressed_        ? pressedColor
                   : focused_        ? focusedColor
                   : hovered_        ? highlightedColor
                                     : normalColor;
  g->CrossFadeTint(c, instant ? 0 : fadeDuration);
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  UpdateVisual();
}

void Selectable::OnPointerUp(const PointerEvent&, bool inside) {
  // Read before pressed_ is cleared; the click itself comes last, once flags and tint are settled.
  const bool click = pressed_ && inside && IsInteractable();
  pressed_ = false;
  UpdateVisual();
  if (click) OnClicked();
}

void Selectable::OnPointerCancel() {
  pressed_ = false;
  UpdateVisual();
}

void Selectable::OnHover(bool over) {
  hovered_ = over;
  UpdateVisual();
}

void Selectable::OnCanvasLayout(const UiNode& node, float) {
  groupInteractable_ = node.interactable;
  const bool now = IsInteractable();
  // Dropping the press here means a release cannot click, even if the element is interactable
  // again by then.
  if (!now) pressed_ = false;
  // Follows the flags however they were set (code, data, an animator), not only the pointer.
  if (!visualSet_ || now != shownInteractable_) {
    UpdateVisual(!visualSet_);
    visualSet_ = true;
    shownInteractable_ = now;
  }
}

void Selectable::SetFocused(bool on) {
  // A repeated SetFocused(true) would otherwise save the enlarged scale as the unfocused one and
  // enlarge it again.
  if (on == focused_) return;
  focused_ = on;
  Transform& t = transform();
  if (on) {
    unfocusedScale_ = t.localScale();
    t.SetLocalScale(unfocusedScale_ * focusScale);
  } else {
    t.SetLocalScale(unfocusedScale_);
  }
  UpdateVisual();
}

void Selectable::Submit() {
  if (IsInteractable()) OnClicked();
}

void Selectable::OnDisable() {
  SetFocused(false);
  pressed_ = hovered_ = false;
  // Makes the first layout after enabling set the tint at once instead of fading.
  visualSet_ = false;
}

}  // namespace vt
