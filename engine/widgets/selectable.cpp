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
  v.Field("fadeDuration", fadeDuration);
}

void Selectable::UpdateVisual(bool instant) {
  Graphic* g = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
  if (!g) return;
  const Color& c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : hovered_ ? highlightedColor : normalColor;
  g->CrossFadeTint(c, instant ? 0 : fadeDuration);
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  UpdateVisual();
}

void Selectable::OnPointerUp(const PointerEvent&, bool inside) {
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
  if (!now) pressed_ = false;
  // Follows the flags however they were set (code, data, an animator), not only the pointer.
  if (!visualSet_ || now != shownInteractable_) {
    UpdateVisual(!visualSet_);
    visualSet_ = true;
    shownInteractable_ = now;
  }
}

void Selectable::OnDisable() {
  pressed_ = hovered_ = false;
  visualSet_ = false;
}

}  // namespace vt
