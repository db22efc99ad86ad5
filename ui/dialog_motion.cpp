/*
 * Opens and closes a dialog by setting triggers on an Animator, and reads its states and pending
 * triggers back to tell whether the dialog is open or moving.
 */
#include "ui/dialog_motion.h"

#include "engine/anim/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas_group.h"

namespace vt {

namespace {
constexpr const char* kController = "dialog";
}  // namespace

void DialogMotion::DeclareMethods(MethodTable<DialogMotion>& m) {
  m.Add<&DialogMotion::Open>("Open");
  m.Add<&DialogMotion::Close>("Close");
}

void DialogMotion::Awake() { Parts(); }

// Creates what is missing on first use, so Open() and Close() do not depend on Awake() having run.
// An Animator already on the object keeps its own controller and update mode.
Animator* DialogMotion::Parts() {
  if (animator_) return animator_;
  SceneObject* o = gameObject();
  if (!o->GetComponent<CanvasGroup>()) o->AddComponent<CanvasGroup>();
  animator_ = o->GetComponent<Animator>();
  if (!animator_) {
    animator_ = o->AddComponent<Animator>();
    animator_->controller = AssetRef<AnimatorController>::Named(kController);
    animator_->updateMode = UpdateMode::kUnscaled;
  }
  return animator_;
}

void DialogMotion::Open() {
  Animator* a = Parts();
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  // Clears the opposite trigger first, so a close still pending cannot play after this open.
  a->ResetTrigger("TriClose");
  a->SetTrigger("TriOpen");
}

void DialogMotion::Close() {
  if (!gameObject()->activeSelf()) return;
  Animator* a = Parts();
  a->ResetTrigger("TriOpen");
  a->SetTrigger("TriClose");
}

bool DialogMotion::IsOpen() const {
  if (!gameObject()->activeSelf()) return false;
  // Counts as closed from the moment Close() sets its trigger, though the object is still active.
  return !animator_ || !(animator_->IsInState("Close") || animator_->GetBool("TriClose"));
}

bool DialogMotion::IsMoving() const {
  if (!gameObject()->activeSelf() || !animator_) return false;
  // The triggers cover the gap between a request and the animator entering its state.
  return animator_->IsInState("Open") || animator_->IsInState("Close") || animator_->GetBool("TriOpen") ||
         animator_->GetBool("TriClose");
}

}  // namespace vt
