#pragma once
// A vertical two-colour gradient over the graphics of its object (text or image): the top
// colour at the top edge, the bottom colour at the bottom edge, multiplied into each vertex.
// On text it spans the text block, so a short line gets the whole gradient.

#include "engine/widgets/ui_component.h"

namespace vt {

class Gradient : public UiComponent {
  VT_COMPONENT(Gradient)
 public:
  UiKind kind() const override { return UiKind::kGradient; }
  Color colorTop{1, 1, 1, 1};
  Color colorBottom{1, 1, 1, 1};

  void Reflect(FieldVisitor& v) override {
    v.Field("colorTop", colorTop);
    v.Field("colorBottom", colorBottom);
  }
};

}  // namespace vt
