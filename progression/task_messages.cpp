/*
 * Runs two countdowns for the task popups, one until the open popup closes and one until the
 * reminder. Opening either popup clears the other, so they share one closing timer. Time passes
 * only through Tick.
 */
#include "progression/task_messages.h"

#include "progression/task_data.h"

namespace vt {

int TaskMessages::messageTask = -1;
int TaskMessages::messageRemid = -1;
float TaskMessages::remidIn = -1;
int TaskMessages::shownCount = 0;
int TaskMessages::lastTask = -1;
float TaskMessages::openFor_ = 0;
bool TaskMessages::runScreen_ = false;

void TaskMessages::SetRunScreenShowing(bool showing) { runScreen_ = showing; }
bool TaskMessages::RunScreenShowing() { return runScreen_; }

void TaskMessages::ShowMessageTask(int indexTask) {
  if (!runScreen_ || indexTask < 0 || indexTask >= kTaskCount) return;
  messageTask = lastTask = indexTask;
  messageRemid = -1;
  openFor_ = kShowTime;
  ++shownCount;
  // Restarts the full 5 seconds even if a reminder was nearly due, so it opens about 2 seconds
  // after this popup closes.
  AutoShowRemidTask();
}

void TaskMessages::ShowMessageRemid(int indexTask) {
  if (!runScreen_ || indexTask < 0 || indexTask >= kTaskCount) return;
  messageRemid = indexTask;
  messageTask = -1;
  openFor_ = kShowTime;
  ++shownCount;
}

void TaskMessages::AutoShowRemidTask() { remidIn = kRemindDelay; }

void TaskMessages::ShowRemid() {
  for (int i = 0; i < kTaskPageSize; ++i)
    if (TaskData::listTask[i] == 0) return ShowMessageRemid(i + kTaskPageSize * TaskData::pageTask);
}

void TaskMessages::Tick(float dt) {
  // Closing is handled before the reminder, so a reminder opened in this same tick keeps its whole
  // show time.
  if (messageTask >= 0 || messageRemid >= 0) {
    openFor_ -= dt;
    if (openFor_ <= 0) messageTask = messageRemid = -1;
  }
  if (remidIn >= 0) {
    remidIn -= dt;
    if (remidIn < 0) ShowRemid();
  }
}

void TaskMessages::Reset() {
  messageTask = messageRemid = -1;
  remidIn = -1;
  openFor_ = 0;
}

}  // namespace vt
