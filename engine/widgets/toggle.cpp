/*
 * Keeps the graphic's enabled flag equal to isOn, on each change and again at every layout, so a
 * value written straight to the field shows too.
 */
#include "engine/widgets/toggle.h"

namespace vt {

void Toggle::Reflect(FieldVisitor& v) {
  ReflectSelectable(v);
  v.Field("isOn", isOn);
  v.Field("graphic", graphic);
  v.Field("onValueChanged", onValueChanged);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  // Stored and shown before the listeners run, so they see the new state.
  isOn = on;
  ShowState();
  onValueChanged.Invoke(isOn);
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn) g->SetEnabled(isOn);
}

void Toggle::OnCanvasLayout(const UiNode& node, float scale) {
  Selectable::OnCanvasLayout(node, scale);
  ShowState();
}

}  // namespace vt
