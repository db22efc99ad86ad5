#pragma once
// The task popups of a run: "task complete" with the finished task's text, and the reminder of
// the first open task of the page, shown a while after the run starts and after each finished
// task. This holds what is open; the screen that shows the run draws it.

namespace vt {

class TaskMessages {
 public:
  /// Seconds from a finished task (or the run's start) to the reminder.
  static constexpr float kRemindDelay = 5;
  /// Seconds a popup stays open.
  static constexpr float kShowTime = 3;

  /// Task whose "task complete" popup is open; -1 none.
  static int messageTask;
  /// Task the reminder shows; -1 none.
  static int messageRemid;
  /// Seconds until the reminder; negative when none is due.
  static float remidIn;
  /// Opens in order, so a screen sees a popup that opened again as new.
  static int shownCount;
  /// Task of the last "task complete" popup opened; -1 none.
  static int lastTask;

  /// Whether a screen shows the run's interface now; set every frame by that screen. Finished
  /// tasks are announced at once only then, and kept for later otherwise.
  static void SetRunScreenShowing(bool showing);
  static bool RunScreenShowing();

  /// Opens the "task complete" popup of task `indexTask` and re-arms the reminder. Nothing
  /// when no screen shows the run.
  static void ShowMessageTask(int indexTask);
  /// The reminder of task `indexTask`, a task number.
  static void ShowMessageRemid(int indexTask);
  /// Re-arms the reminder (the run's start animation is over).
  static void AutoShowRemidTask();
  /// The reminder of the first open task of the current page, if there is one.
  static void ShowRemid();
  /// Advances the timers by `dt` seconds of unscaled time.
  static void Tick(float dt);
  /// Nothing open, nothing due (tests, the state reset, the run's end).
  static void Reset();

 private:
  static float openFor_;
  static bool runScreen_;
};

}  // namespace vt
