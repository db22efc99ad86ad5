#pragma once
// Routes the pointer to the interface once per frame, before game code's Update: every root
// canvas is laid out, then
//  - on a press, the topmost graphic that takes the pointer is found (canvases from the
//    highest sortOrder down, within a canvas the last drawn first; masks and canvas groups
//    that block raycasts respected), and the nearest pointer handler above it (its own object
//    first) gets the press if it is interactable, canvas groups included; a press on an
//    element with no such handler goes nowhere, and never to what lies beneath;
//  - while held, the handler hears every frame; a handler that does not keep its press hands
//    it to a handler above it that takes over drags (a scroll view) once the finger has moved
//    kDragThreshold units;
//  - on release, the handler hears whether the finger lifted over its element;
//  - with no press, the handler under the pointer is told it is hovered.
// Canvases route from their Update; the first one of a frame does the work.

#include "engine/base/math.h"

namespace vt {

class PointerRouter {
 public:
  /// Canvas units the finger moves before a press turns into a drag.
  static constexpr float kDragThreshold = 8;

  static void RouteFrame();
  /// Forgets the press and hover (a new engine, a test).
  static void Reset();
};

}  // namespace vt
