/*
 * Sends one data-written call to its target; a null target or an empty method ends it silently.
 */
#include "engine/widgets/ui_event.h"

#include "engine/base/log.h"

namespace vt {

void UiCall::Call(const MethodArg& arg) const {
  SceneObject* o = target.get();
  if (!o || method.empty()) return;
  if (!o->SendMessage(method, arg)) Log("ui: no component of \"" + o->Path() + "\" has the operation \"" + method + "\"");
}

}  // namespace vt
