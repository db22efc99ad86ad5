#pragma once
// Components that react to the pointer. The router gives a press to the nearest handler above
// the topmost graphic under the pointer (that graphic's object first), follows it while the
// finger is down and tells it where the finger lifted. A handler that does not keep its press
// (a button) hands it over, once the finger has moved a few units, to a handler above it that
// takes over drags (a scroll view), so lists scroll even when the drag starts on a button.

#include "engine/base/math.h"

namespace vt {

struct PointerEvent {
  Vec2 position;       // screen pixels, origin top-left, y down
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // moved since the last frame
  float scale = 1;     // screen pixels per canvas unit
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// Whether it takes presses now (its own interactable flag; the router checks the canvas
  /// groups above it).
  virtual bool AcceptsPointer() const { return true; }
  /// Keeps a press for its whole length, however far the finger moves.
  virtual bool KeepsPress() const { return false; }
  /// Takes over the press of a handler below it once the finger moves.
  virtual bool TakesOverDrags() const { return false; }

  virtual void OnPointerDown(const PointerEvent&) {}
  /// Every frame the finger stays down after the press, moving or not.
  virtual void OnPointerHeld(const PointerEvent&) {}
  /// `inside`: the finger lifted over this handler's element.
  virtual void OnPointerUp(const PointerEvent&, bool inside) {}
  /// The press went to another handler, or the element stopped taking it.
  virtual void OnPointerCancel() {}
  /// The pointer moved onto (true) or off (false) the element while not pressing.
  virtual void OnHover(bool over) {}
};

}  // namespace vt
