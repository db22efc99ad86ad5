// The task popups of a run: a task finished while the run shows is announced at once and one
// finished elsewhere waits for the main page; the reminder names the first open task of the
// page, after the run's start and after each announced task; a popup closes by itself.

#include "progression/task_messages.h"
#include "tests/progression/progression_fixture.h"

namespace vt::test {
namespace {

class TaskMessagesTest : public ProgressionTest {};

TEST_F(TaskMessagesTest, AFinishedTaskIsAnnouncedOnlyOverARunningGame) {
  // Task 3: jump 20 times. Off the run's screen it waits for the main page.
  Repeat(20, TaskEvent::jump);
  EXPECT_EQ(TaskMessages::messageTask, -1);
  EXPECT_EQ(TaskData::newTaskDone, 3);

  TaskData::newTaskDone = -1;
  TaskMessages::SetRunScreenShowing(true);
  Repeat(2, TaskEvent::powerUpPicked);  // task 2: pick up 2 power-ups
  EXPECT_EQ(TaskMessages::messageTask, 2);
  EXPECT_EQ(TaskMessages::lastTask, 2);
  EXPECT_EQ(TaskData::newTaskDone, -1) << "announced, nothing left for the main page";
  TaskMessages::Tick(TaskMessages::kShowTime + 0.01f);
  EXPECT_EQ(TaskMessages::messageTask, -1) << "the popup closes by itself";
}

TEST_F(TaskMessagesTest, TheReminderNamesTheFirstOpenTaskAWhileAfterTheLastPopup) {
  TaskMessages::SetRunScreenShowing(true);
  TaskData::UpdateTaskDone(0);
  TaskMessages::Tick(TaskMessages::kRemindDelay - 0.1f);
  EXPECT_EQ(TaskMessages::messageRemid, -1);
  TaskMessages::Tick(0.2f);
  EXPECT_EQ(TaskMessages::messageRemid, 1) << "task 0 is done, task 1 is the first open one";

  // On a later page the reminder names the task's number, not its slot.
  TaskData::pageTask = 4;
  TaskData::listTask = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  TaskMessages::AutoShowRemidTask();
  TaskMessages::Tick(TaskMessages::kRemindDelay + 0.1f);
  EXPECT_EQ(TaskMessages::messageRemid, 43);

  // Nothing open on the page, no reminder; and none without the run's screen.
  TaskMessages::Reset();
  TaskData::listTask.fill(1);
  TaskMessages::ShowRemid();
  EXPECT_EQ(TaskMessages::messageRemid, -1);
  TaskMessages::SetRunScreenShowing(false);
  TaskMessages::ShowMessageRemid(43);
  TaskMessages::ShowMessageTask(43);
  EXPECT_EQ(TaskMessages::messageRemid, -1);
  EXPECT_EQ(TaskMessages::messageTask, -1);
}

}  // namespace
}  // namespace vt::test
