#pragma once
// The task book's state and rules: progress of the current page's tasks from the reports of
// the gameplay, the page turn and its scratch card, skipping, and the saved task keys (rows of
// core/saved_keys.cpp).

#include "progression/task_book.h"

#include <array>
#include <string>

namespace vt {

struct SavedKey;

class TaskData {
 public:
  /// Current page, 0..maxPage. Saved as "SaveTaskPage".
  static int pageTask;
  /// Page open in the task book dialog.
  static int pageTaskShow;
  /// Done flag (0 or 1) of each task of the current page. Saved as "SaveTaskList".
  static std::array<int, kTaskPageSize> listTask;
  static constexpr int maxPage = kTaskPageCount - 1;
  /// Progress of every task, by task number.
  static std::array<float, kTaskCount> countVar;
  /// Seconds in the current lane without a lane change.
  static float countTimeStay;
  /// Seconds since the run started.
  static float countTimeRun;
  /// Score gained since the last diamond, jump and power-up pick-up.
  static float countScoreNoDiamond;
  static float countScoreNoJump;
  static float countScoreNoItem;
  /// Diamonds a skip costs.
  static constexpr int diamondSkip = 5000;
  /// A task done while the main page was hidden, still to be announced; -1 none.
  static int newTaskDone;
  /// Pages finished while the main page was hidden, each still owed its scratch card.
  static int newTaskPage;

  /// The one report of the gameplay: walks the current page's tasks fed by `event` with their
  /// rules. `amount` is the event's size (diamonds, points, seconds for runTick); negative
  /// diamonds are a loss. Also keeps the live measurements (lane time, score without ...).
  static void Report(TaskEvent event, float amount = 1);

  /// Reads one task row of the saved keys (called by the start-up load with its text).
  static void LoadTaskRow(const SavedKey& row, const std::string& text);
  /// Writes the page and its flags. Asked for while a run plays, the write (like that of a
  /// saved counter) waits for the run's frames to be over (FlushTaskSave): a running frame
  /// touches no store.
  static void SaveTaskData();
  /// Whether a save of the page, its flags or a counter waits.
  static bool TaskSavePending();
  /// Writes the waiting saves, if any. Called once no run plays (its end, a pause, the menu)
  /// and when the game's scene goes away, so that nothing done is left unsaved.
  static void FlushTaskSave();
  /// At the start of every run: the run's time and the current page's per-run counters.
  static void ResetOneRun();
  /// True when the task is not on the current page or is done: no rule counts it.
  static bool CheckTaskDone(int index);
  static void HandleTask(int indexTask, float numX, float maxValue, float minValue);
  static void HandleTaskSave(int indexTask, float numX, float maxValue, float minValue);
  static void HandleTaskStay(int indexTask, float numX, float maxValue);
  static void HandleTaskLess(int indexTask, float numX, float minValue);
  static void UpdateTaskDone(int indexTask);
  static void SaveTaskValue(int indexTask);

  enum class SkipResult { skipped, notEnoughDiamonds, refused };
  /// Pays diamondSkip for an open task of the current page. Refused on the last page (its
  /// tasks cannot be skipped) and for a task that is done or on another page.
  static SkipResult SkipTask(int indexTask);
  /// Whether the skip button of a row of the shown page takes a tap; the task list dialog
  /// reads it for each row.
  static bool CanSkip(int indexTask);
  /// Pays the scratch card of every page finished while the main page was hidden. The menu
  /// calls it as it shows after a run and after a skip (the main page will, once it exists).
  static void PayPendingPageRewards();

  /// Everything back to a fresh install (tests, the state reset).
  static void ResetToDefaults();

 private:
  static void WriteTaskData();
  static void WriteTaskValue(int indexTask);
  static void Complete(int indexTask);
  static void ApplyRule(int indexTask, const TaskDef& task, float amount);
};

}  // namespace vt
