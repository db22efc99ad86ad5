#pragma once
// Clips everything below it to its element's rectangle (on screen, as an upright box), for
// drawing and for the pointer: a child scrolled out of a list can neither be seen nor pressed.
// The element's own graphic draws unless showMaskGraphic is off; it still takes the pointer.

#include "engine/widgets/ui_component.h"

namespace vt {

class Mask : public UiComponent {
  VT_COMPONENT(Mask)
 public:
  UiKind kind() const override { return UiKind::kMask; }
  bool showMaskGraphic = true;

  void Reflect(FieldVisitor& v) override { v.Field("showMaskGraphic", showMaskGraphic); }
};

}  // namespace vt
