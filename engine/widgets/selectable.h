#pragma once
// The common part of buttons, toggles and sliders: whether they take the pointer, and the
// colour their target graphic takes in each state (normal, highlighted under a mouse,
// pressed, disabled, focused by the pad), faded over unscaled time so that it also works
// while the game is paused. A focused element also grows by focusScale (PadNavigator moves
// the focus).

#include "engine/widgets/graphic.h"
#include "engine/widgets/pointer_handler.h"
#include "engine/widgets/ui_node.h"

namespace vt {

class Selectable : public UiComponent, public PointerHandler, public UiLayoutHook {
 public:
  PointerHandler* AsPointerHandler() override { return this; }
  UiLayoutHook* AsLayoutHook() override { return this; }
  bool interactable = true;
  /// The graphic that shows the state; empty: the graphic on this object.
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// The pad's focus: a warm glow, and a size a little larger than the element's own.
  Color focusedColor{1, 0.92f, 0.6f, 1};
  float focusScale = 1.1f;
  float fadeDuration = 0.1f;
  /// The way back of its panel (a close or back button): the pad's B presses it.
  bool cancel = false;

  /// Its own flag and those of the canvas groups above it (as of the last layout).
  bool IsInteractable() const { return interactable && groupInteractable_ && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_; }
  bool isFocused() const { return focused_; }
  /// Shows or hides the focus look.
  void SetFocused(bool on);
  /// Acts as a click of the pointer would (nothing when not interactable).
  void Submit();

  bool AcceptsPointer() const override { return IsInteractable(); }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&, bool inside) override;
  void OnPointerCancel() override;
  void OnHover(bool over) override;
  void OnCanvasLayout(const UiNode& node, float scale) override;
  void OnDisable() override;

 protected:
  void ReflectSelectable(FieldVisitor& v);
  /// A press released over the element while it was interactable.
  virtual void OnClicked() {}
  void UpdateVisual(bool instant = false);

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  bool focused_ = false;
  // The element's own scale while the focus grows it.
  Vec3 unfocusedScale_{1, 1, 1};
  bool groupInteractable_ = true;
  bool visualSet_ = false;
  bool shownInteractable_ = true;
};

}  // namespace vt
