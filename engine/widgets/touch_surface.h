#pragma once
// A full-screen (or any-sized) invisible surface that reports the finger to listeners: down,
// held (every frame while down) and up, in screen pixels. It sits at the back of the
// interface, so buttons above it take their presses first; once it has a press it keeps it
// wherever the finger goes. The game's swipe input listens here.

#include "engine/widgets/graphic.h"
#include "engine/widgets/pointer_handler.h"
#include "engine/widgets/ui_event.h"

namespace vt {

class TouchSurface : public Graphic, public PointerHandler {
  VT_COMPONENT(TouchSurface)
 public:
  UiEvent<Vec2> onPointerDown;
  UiEvent<Vec2> onPointerHeld;
  UiEvent<Vec2> onPointerUp;

  PointerHandler* AsPointerHandler() override { return this; }
  void Reflect(FieldVisitor& v) override;
  void Emit(UiBuilder&) override {}
  void OnDisable() override;

  bool pressed() const { return pressed_; }
  Vec2 pressPosition() const { return pressPosition_; }
  Vec2 position() const { return position_; }

  bool AcceptsPointer() const override { return isActiveAndEnabled(); }
  bool KeepsPress() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerHeld(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool inside) override;
  void OnPointerCancel() override { pressed_ = false; }

 private:
  bool pressed_ = false;
  Vec2 pressPosition_{0, 0};
  Vec2 position_{0, 0};
};

}  // namespace vt
