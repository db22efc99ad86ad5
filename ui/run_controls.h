#pragma once
// The run's controls: each frame it reads the keys, the game controller and the finger and
// makes the runner move, jump, roll and ride its hoverboard, and pauses the run. The actions'
// keys and pad buttons come from the player's bindings (ui/control_bindings.h); swipes and
// the double tap go through SwipeInput, fed by the pointer or by a touch surface that calls
// InputButtonDown/Stay/Up. The interface that owns the run (its dialogs, its pause, the
// hoverboard's buy dialog) is a RunControlsHost; without one the controls stand alone: the
// task book and a reward popup count as dialogs. A pause that shows no dialog (no host, or a
// host without its pause dialog) holds the game still until the pause key comes again.
//
// In a frame: while the game is held still (time scale 0) the touch is given up and nothing
// else is read. The pause key (Escape, Start) comes first: with a dialog shown it does
// nothing; else it pauses the run (or, in the menu, asks the host to go back); either way no
// move is read that frame. Then the first action pressed of jump, roll, left, right,
// hoverboard, and the touch. While a run is on and no dialog shows, the pad's D-pad and stick
// move the runner; otherwise they move the interface's focus (PadNavigator).

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "ui/control_bindings.h"
#include "ui/swipe_input.h"

namespace vt {

class HeroController;
class PadNavigator;

/// Whether an element of a shown canvas that takes the pointer lies under a screen point.
bool PointerOnInterface(Vec2 screen);

/// What the owner of the run's interface does for the controls.
class RunControlsHost {
 public:
  virtual ~RunControlsHost() = default;
  /// One of its dialogs is shown: the pause key does nothing and no move is read.
  virtual bool ControlsDialogShown() const = 0;
  /// The pause key in a run: holds the game still and shows the pause dialog.
  virtual void ControlsPause() = 0;
  /// The pause key in the menu.
  virtual void ControlsMenuBack() = 0;
  /// The hoverboard action and the double tap.
  virtual void ControlsUseHoverboard() = 0;
};

class RunControls : public Component {
  VT_COMPONENT(RunControls)
 public:
  // Read before the runner steps, after the interface has routed the pointer.
  static constexpr int kExecutionOrder = -100;

  /// Swipe thresholds in reference pixels before the sensitivity setting.
  float minSwipeDistX = 50, minSwipeDistY = 50;
  /// Reads the finger itself; off when a touch surface calls InputButtonDown/Stay/Up.
  bool readPointer = true;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<RunControls>& m);
  void Awake() override;
  void Update() override;

  /// The touch surface of the run: pressed, held (each frame), released.
  void InputButtonDown();
  void InputButtonStay();
  void InputButtonUp();
  /// The thresholds after the sensitivity setting (Modules.valueSensitivity) changed.
  void UpdateValueSensitivity();
  /// Reads the bindings file of the data folder again.
  void ReloadBindings();
  /// `host` must be a component implementing RunControlsHost; null for none.
  void SetHost(Component* host);

  const SwipeInput& swipe() const { return swipe_; }
  const ControlBindings& bindings() const { return bindings_; }
  /// The game is held still by the controls' own pause.
  bool pausedHere() const { return pausedHere_; }
  /// The controls of the scene, or null.
  static RunControls* Find();

 private:
  RunControlsHost* Host() const;
  HeroController* Hero() const;
  bool DialogShown() const;
  void PressPause();
  void Resume();
  void UseHoverboard();
  void ReadActions(HeroController& hero, bool withPad);
  void ReadPointer();
  void Move(HeroController& hero, SwipeDirection direction, bool checkMoreMove);
  void LetPadNavigate(bool on);

  SwipeInput swipe_;
  ControlBindings bindings_ = ControlBindings::Defaults();
  Ref<Component> host_;
  bool pausedHere_ = false;
  float scaleBeforePause_ = 1;
  // The finger went down on the interface (a button): its touch is not a swipe.
  bool pressOnInterface_ = false;
};

}  // namespace vt
