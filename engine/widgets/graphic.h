#pragma once
// Something an interface element draws: an image, a texture, text, a scratch-off cover. Every
// graphic has a colour (multiplied into what it draws), and can be hit by the pointer when
// raycastTarget is set. Buttons tint their target graphic by state through a tint that fades
// on unscaled time, so the authored colour is left alone.

#include "engine/widgets/ui_builder.h"
#include "engine/widgets/ui_component.h"

namespace vt {

class Graphic : public UiComponent {
 public:
  Graphic* AsGraphic() override { return this; }
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  /// Adds this graphic's triangles (called by its canvas while it builds its draw list).
  virtual void Emit(UiBuilder& builder) = 0;
  /// Whether a point of the element's space hits it (by default: inside its rectangle).
  virtual bool HitTest(Vec2 local, const Rect& rect) const;

  /// Fades the tint to `target` over `seconds` of unscaled time (0: at once).
  void CrossFadeTint(const Color& target, float seconds);
  /// The tint now.
  Color tint() const;

 protected:
  void ReflectGraphic(FieldVisitor& v);
  /// Colour times tint.
  Color TintedColor() const;

 private:
  Color tintFrom_{1, 1, 1, 1};
  Color tintTo_{1, 1, 1, 1};
  double tintStart_ = 0;
  float tintSeconds_ = 0;
};

}  // namespace vt
