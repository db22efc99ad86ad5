/*
 * Reflects the click listeners and passes clicks made from code to Submit.
 */
#include "engine/widgets/button.h"

namespace vt {

void Button::Reflect(FieldVisitor& v) {
  ReflectSelectable(v);
  v.Field("onClick", onClick);
}

void Button::Click() { Submit(); }

}  // namespace vt
