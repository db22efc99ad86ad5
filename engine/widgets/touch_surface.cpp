/*
 * Records where a press began and where the pointer is now, and passes each position on to the
 * listeners. The fields are set before each Invoke, so a listener reading pressed() or position()
 * gets the new state.
 */
#include "engine/widgets/touch_surface.h"

namespace vt {

void TouchSurface::Reflect(FieldVisitor& v) {
  v.Field("raycastTarget", raycastTarget);
  v.Field("onPointerDown", onPointerDown);
  v.Field("onPointerHeld", onPointerHeld);
  v.Field("onPointerUp", onPointerUp);
}

// Ends the press without invoking onPointerUp.
void TouchSurface::OnDisable() { pressed_ = false; }

void TouchSurface::OnPointerDown(const PointerEvent& e) {
  pressed_ = true;
  pressPosition_ = position_ = e.position;
  onPointerDown.Invoke(e.position);
}

void TouchSurface::OnPointerHeld(const PointerEvent& e) {
  position_ = e.position;
  onPointerHeld.Invoke(e.position);
}

void TouchSurface::OnPointerUp(const PointerEvent& e, bool) {
  pressed_ = false;
  position_ = e.position;
  onPointerUp.Invoke(e.position);
}

}  // namespace vt
