#pragma once
// The multiplier's effect (and any HUD label's): whenever its text changes, the label swells
// and flashes the highlight colour, then settles back, over `seconds` of unscaled time. It
// never writes the text, so code that reads the label back ("x3") reads what it wrote.

#include "engine/base/math.h"
#include "engine/scene/component.h"

#include <string>

namespace vt {

class Text;

class HudPop : public Component {
  VT_COMPONENT(HudPop)
 public:
  /// Seconds of one pop; positive.
  float seconds = 0.45f;
  /// The scale at the height of the pop.
  float popScale = 1.5f;
  Color flashColor{1, 0.784f, 0.239f, 1};

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<HudPop>& m);
  void Awake() override;
  void Update() override;
  /// Pops now, text changed or not.
  void Pop();
  bool popping() const { return elapsed_ < seconds; }

 private:
  void Apply(float t);
  Text* text_ = nullptr;
  std::string seen_;
  Color restColor_{1, 1, 1, 1};
  float elapsed_ = 1e9f;
};

}  // namespace vt
