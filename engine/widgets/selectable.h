#pragma once
// The common part of buttons, toggles and sliders: whether they take the pointer, and the
// colour their target graphic takes in each state (normal, highlighted under a mouse,
// pressed, disabled), faded over unscaled time so that it also works while the game is paused.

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
  float fadeDuration = 0.1f;

  /// Its own flag and those of the canvas groups above it (as of the last layout).
  bool IsInteractable() const { return interactable && groupInteractable_ && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_; }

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
  bool groupInteractable_ = true;
  bool visualSet_ = false;
  bool shownInteractable_ = true;
};

}  // namespace vt
