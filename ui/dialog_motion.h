#pragma once
// How every dialog comes and goes: Open shows it and pops it in (scale 0.7 to 1.05 to 1 while
// it fades in), Close shrinks and fades it and hides it at the end; both run on unscaled time,
// so they move while a dialog holds the game paused. It drives the shared "dialog" animator
// (assets/animators/dialog.json) and adds what that needs (a CanvasGroup, an Animator on
// unscaled time) when the dialog's data leaves them out, so a dialog's data needs only
//
//   {"type": "DialogMotion"}
//
// and its code (or a button, by name) calls Open and Close.

#include "engine/scene/component.h"

namespace vt {

class Animator;

class DialogMotion : public Component {
  VT_COMPONENT(DialogMotion)
 public:
  void Awake() override;
  static void DeclareMethods(MethodTable<DialogMotion>& m);

  /// Shows the dialog and pops it in; a dialog closing comes back.
  void Open();
  /// Pops the dialog out and hides it; nothing when it is hidden already.
  void Close();
  /// Shown and not on its way out.
  bool IsOpen() const;
  /// Still moving, in or out.
  bool IsMoving() const;

 private:
  Animator* Parts();
  Animator* animator_ = nullptr;
};

}  // namespace vt
