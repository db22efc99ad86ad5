/*
 * Puts up the hoverboard reminder and takes it down again, when its timer runs out or when
 * HideWarning is called directly.
 */
#include "ui/hud_hoverboard_reminder.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/widgets/text.h"

#include <string>

namespace vt {

void WarningHoverboard::Reflect(FieldVisitor& v) {
  v.Field("timeShow", timeShow);
  v.Field("textNumber", textNumber);
}

void WarningHoverboard::DeclareMethods(MethodTable<WarningHoverboard>& m) {
  m.Add<&WarningHoverboard::ShowWarning>("ShowWarning");
  m.Add<&WarningHoverboard::HideWarning>("HideWarning");
}

void WarningHoverboard::ShowWarning() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  // Without a Text or an Animator the reminder still shows and hides, just without the count or
  // the beat.
  if (SceneObject* o = textNumber.get())
    if (auto* t = o->GetComponent<Text>()) t->SetText(std::to_string(Modules.totalSkis));
  if (auto* a = GetComponent<Animator>()) a->SetTrigger("TriPlay");
  // A repeated warning gets the full timeShow again instead of ending with the earlier timer.
  CancelInvoke("HideWarning");
  Invoke("HideWarning", timeShow);
}

void WarningHoverboard::HideWarning() {
  CancelInvoke("HideWarning");
  if (auto* a = GetComponent<Animator>()) a->SetTrigger("TriIdle");
  gameObject()->SetActive(false);
}

}  // namespace vt
