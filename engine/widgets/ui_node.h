#pragma once
// One element of a canvas as its last layout pass found it. A canvas rebuilds its nodes when
// it routes the pointer and again when it draws, so they hold for the frame only.

#include "engine/widgets/ui_math.h"

namespace vt {

class SceneObject;
class RectTransform;
class Graphic;
class Gradient;

struct UiNode {
  SceneObject* object = nullptr;
  RectTransform* rectTransform = nullptr;  // null: the object fills its parent
  int parent = -1;       // index in the canvas's nodes; -1 for the canvas itself
  int end = 0;           // one past the node's last descendant
  Mat3 toScreen{1.0f};   // from the element's space to screen pixels
  Rect rect;             // in the element's space (the pivot is the origin)
  Rect clip;             // screen pixels; width 0 for none
  bool clippedAway = false;  // a mask leaves nothing of it visible
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  int firstGraphic = 0, graphicCount = 0;  // in the canvas's graphics list
  const Gradient* gradient = nullptr;       // shades the node's graphics
  bool hideGraphics = false;                // a mask that does not show its own graphic
};

/// Components that act on the layout pass: called on an element once its own rectangle is
/// known and before its children are placed (layout groups place them, sliders move their
/// fill, buttons follow their group's interactable state).
class UiLayoutHook {
 public:
  virtual ~UiLayoutHook() = default;
  virtual void OnCanvasLayout(const UiNode& node, float scale) = 0;
};

}  // namespace vt
