#pragma once
// A vertical two-colour gradient over the graphics of its object (text or image): the top
// colour at the top edge, the bottom colour at the bottom edge, multiplied into each vertex.
// On text it spans the text block, so a short line gets the whole gradient.

#include "engine/scene/component.h"

namespace vt {

class Gradient : public Component {
  VT_COMPONENT(Gradient)
 public:
  Color colorTop{1, 1, 1, 1};
  Color colorBottom{1, 1, 1, 1};

  void Reflect(FieldVisitor& v) override {
    v.Field("colorTop", colorTop);
    v.Field("colorBottom", colorBottom);
  }
};

}  // namespace vt
