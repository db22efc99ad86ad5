/*
 * Counts gameplay events against the tasks of the current page and keeps the progress in the saved
 * keys. A report first updates the live measurements, then walks the page's definitions and hands
 * each match to the counting method of its rule. Those methods end in Complete, which sets the
 * done flag, announces the task and turns the page once no flag is open. Saves asked for while the
 * status is play are only marked, and FlushTaskSave writes them later. All of this state is
 * static, so it outlives a run until ResetToDefaults clears it.
 */
#include "progression/task_data.h"

#include "core/modules.h"
#include "core/save_load_data.h"
#include "core/saved_keys.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/scene_object.h"
#include "localization/language_tables.h"
#include "progression/reward_popup.h"
#include "progression/task_messages.h"

#include <algorithm>
#include <bitset>
#include <charconv>

namespace vt {

int TaskData::pageTask = 0;
int TaskData::pageTaskShow = 0;
std::array<int, kTaskPageSize> TaskData::listTask{};
std::array<float, kTaskCount> TaskData::countVar{};
float TaskData::countTimeStay = 0;
float TaskData::countTimeRun = 0;
float TaskData::countScoreNoDiamond = 0;
float TaskData::countScoreNoJump = 0;
float TaskData::countScoreNoItem = 0;
int TaskData::newTaskDone = -1;
int TaskData::newTaskPage = 0;

namespace {

// One mark covers both the page and its flags, because WriteTaskData writes the two keys together.
bool savePending = false;
// Counters whose save waits for the run's end, by task number.
std::bitset<kTaskCount> countersPending;

bool Running() { return Modules.statusGame == StatusGame::play; }

constexpr const char* kPageKey = "SaveTaskPage";
constexpr const char* kListKey = "SaveTaskList";
// A saved counter's key is this prefix and the task number.
constexpr std::string_view kCounterPrefix = "SaveTask";

// Integer division gives the page, so task 37 is on page 3. The sign test is needed because -1 /
// 10 truncates to 0 and would pass for page 0.
bool OnCurrentPage(int index) { return index >= 0 && index / kTaskPageSize == TaskData::pageTask; }

bool MainPageActive() {
  const SceneObject* main = Modules.containMainGame.get();
  return main && main->activeInHierarchy();
}

// A task key written through the guarded store; only the keys of the saved keys table exist.
void SaveTaskKey(const std::string& key, const std::string& text) {
  if (!FindSavedKey(key)) {
    Log("TaskData: \"" + key + "\" is not a saved key, nothing written");
    return;
  }
  SaveLoadData::SaveData(key, text, true);
}

// The float's shortest decimal text that reads back the same.
std::string FloatText(float value) {
  // to_chars adds no terminating zero, so the string's end comes from result.ptr. The shortest
  // form of a float fits well within 32 characters.
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

void PayPageReward() {
  const std::string* title = TextForSlot(LanguageTask::taskTitleBonus, Modules.indexLanguage);
  BonusMissionsChallenge(static_cast<int>(RewardKind::scratchCards), title ? *title : "", 1, Vec3{}, true);
}

}  // namespace

// Cases that return have already walked the page with a running total; those that break only reset
// a measurement and reach the last walk with the amount as reported.
void TaskData::Report(TaskEvent event, float amount) {
  const std::vector<TaskDef>& book = TaskBook();
  auto walk = [&](TaskEvent fed, float value) {
    // A book that failed to load is empty, and indexing it below would read past its end.
    if (book.size() != static_cast<std::size_t>(kTaskCount)) return;
    // A task done on the way may turn the page: the page walked is the one the report found.
    const int first = pageTask * kTaskPageSize;
    // When a completion moves pageTask on, the indices left in this walk are off the current page
    // and CheckTaskDone turns them away.
    for (int i = first; i < first + kTaskPageSize; ++i)
      if (book[i].event == fed) ApplyRule(i, book[i], value);
  };
  switch (event) {
    case TaskEvent::coinCollected:
      // A loss arrives as a negative amount and does not end the stretch of score without a
      // diamond.
      if (amount > 0) countScoreNoDiamond = 0;
      break;
    case TaskEvent::jump:
      countScoreNoJump = 0;
      break;
    case TaskEvent::powerUpPicked:
      countScoreNoItem = 0;
      break;
    case TaskEvent::laneChanged:
      countTimeStay = 0;
      break;
    case TaskEvent::runTick:
      countTimeStay += amount;
      countTimeRun += amount;
      // Feeds the seconds so far, not the tick's length: a threshold of 20 is met on the tick that
      // brings countTimeStay to 20.
      walk(TaskEvent::stayInLane, countTimeStay);
      return;
    case TaskEvent::scoreGained:
      countScoreNoDiamond += amount;
      countScoreNoJump += amount;
      countScoreNoItem += amount;
      // Gains and running totals go to different events: with 300 points since the last jump, a
      // gain of 50 feeds scoreGained with 50 and scoreNoJump with 350.
      walk(TaskEvent::scoreGained, amount);
      walk(TaskEvent::scoreNoDiamond, countScoreNoDiamond);
      walk(TaskEvent::scoreNoJump, countScoreNoJump);
      walk(TaskEvent::scoreNoItem, countScoreNoItem);
      return;
    case TaskEvent::fatalCrash:
      // A crash is measured by the run's seconds and the reported amount is ignored, so a
      // lowerThreshold task with target 10 is done by a crash at 8 seconds.
      walk(TaskEvent::fatalCrash, countTimeRun);
      return;
    default:
      break;
  }
  walk(event, amount);
}

void TaskData::ApplyRule(int indexTask, const TaskDef& task, float amount) {
  switch (task.rule) {
    case TaskRule::accumulate: return HandleTask(indexTask, amount, task.target, 0);
    case TaskRule::accumulateSaved: return HandleTaskSave(indexTask, amount, task.target, 0);
    case TaskRule::threshold: return HandleTaskStay(indexTask, amount, task.target);
    case TaskRule::lowerThreshold: return HandleTaskLess(indexTask, amount, task.target);
  }
}

// The page test must come first: it keeps a negative index from reaching listTask, where the
// modulo would stay negative.
bool TaskData::CheckTaskDone(int index) { return !OnCurrentPage(index) || listTask[index % kTaskPageSize] != 0; }

void TaskData::HandleTask(int indexTask, float numX, float maxValue, float minValue) {
  if (CheckTaskDone(indexTask)) return;
  float& count = countVar[indexTask];
  // The floor applies before the target is compared: with a floor of 0, a loss of 50 from 30
  // leaves 0 instead of -20, and the next gain counts from there.
  count = std::max(count + numX, minValue);
  if (count >= maxValue) Complete(indexTask);
}

// HandleTask repeats the check, but without it here a finished task would be saved again on each
// report. Saving goes by task number, so the right counter is written even if HandleTask has just
// turned the page.
void TaskData::HandleTaskSave(int indexTask, float numX, float maxValue, float minValue) {
  if (CheckTaskDone(indexTask)) return;
  HandleTask(indexTask, numX, maxValue, minValue);
  SaveTaskValue(indexTask);
}

void TaskData::HandleTaskStay(int indexTask, float numX, float maxValue) {
  if (CheckTaskDone(indexTask)) return;
  if (numX >= maxValue) Complete(indexTask);
}

void TaskData::HandleTaskLess(int indexTask, float numX, float minValue) {
  if (CheckTaskDone(indexTask)) return;
  if (numX <= minValue) Complete(indexTask);
}

// Finishes the task whatever its counter and target say.
void TaskData::UpdateTaskDone(int indexTask) {
  if (CheckTaskDone(indexTask)) {
    Log("TaskData: task " + std::to_string(indexTask) + " is done or not on the current page, left as it is");
    return;
  }
  Complete(indexTask);
}

// Callers must have passed CheckTaskDone first. The modulo alone finds a place on the current
// page, so task 27 given on page 3 would mark task 37 as done.
void TaskData::Complete(int indexTask) {
  listTask[indexTask % kTaskPageSize] = 1;
  Modules.PlayAudioClipFree(Modules.audioTaskDone, false);
  // Announced at once over a running game, otherwise when the main page shows next.
  if (TaskMessages::RunScreenShowing()) TaskMessages::ShowMessageTask(indexTask);
  else newTaskDone = indexTask;
  if (std::find(listTask.begin(), listTask.end(), 0) != listTask.end()) return SaveTaskData();
  // The last page starts over when it is finished; the counters keep their values.
  pageTask = std::min(pageTask + 1, maxPage);
  // The flags belong to whichever page pageTask names, so they are cleared before the save;
  // otherwise the new page would be stored as already finished.
  listTask.fill(0);
  SaveTaskData();
  if (MainPageActive()) PayPageReward();
  else ++newTaskPage;
}

// During play only a bit is set, so many changes in one run cost a single write, with the value
// the counter has at the flush. The range check also keeps bitset::set from throwing.
void TaskData::SaveTaskValue(int indexTask) {
  if (indexTask < 0 || indexTask >= kTaskCount) return;
  if (Running()) {
    countersPending.set(static_cast<std::size_t>(indexTask));
    return;
  }
  WriteTaskValue(indexTask);
}

void TaskData::WriteTaskValue(int indexTask) {
  countersPending.reset(static_cast<std::size_t>(indexTask));
  SaveTaskKey(std::string(kCounterPrefix) + std::to_string(indexTask), FloatText(countVar[indexTask]));
}

void TaskData::SaveTaskData() {
  if (Running()) {
    savePending = true;
    return;
  }
  WriteTaskData();
}

bool TaskData::TaskSavePending() { return savePending || countersPending.any(); }

// Does not look at the status itself; the caller picks the moment. Polling it is cheap, since
// any() ends the loop at once when no counter waits, and right after the last marked one
// otherwise.
void TaskData::FlushTaskSave() {
  if (savePending) WriteTaskData();
  for (int i = 0; countersPending.any() && i < kTaskCount; ++i)
    if (countersPending.test(static_cast<std::size_t>(i))) WriteTaskValue(i);
}

void TaskData::WriteTaskData() {
  savePending = false;
  SaveTaskKey(kPageKey, std::to_string(pageTask));
  std::vector<std::string> flags;
  for (int flag : listTask) flags.push_back(std::to_string(flag));
  // With only the first two tasks of the page done the text is "1;1;0;0;0;0;0;0;0;0".
  SaveTaskKey(kListKey, Join(flags, ";"));
}

void TaskData::LoadTaskRow(const SavedKey& row, const std::string& text) {
  const std::string_view key = row.key;
  if (key == kPageKey) {
    // A page outside the book (an edited or older store) reads as the nearest one.
    pageTask = std::clamp(ParseStoredInt(text), 0, maxPage);
    return;
  }
  if (key == kListKey) {
    const std::vector<std::string> parts = Split(text, ';');
    // Surplus parts are ignored, and a list that is too short leaves the remaining flags as they
    // were.
    for (std::size_t i = 0; i < parts.size() && i < listTask.size(); ++i)
      listTask[i] = ParseStoredInt(parts[i]) != 0 ? 1 : 0;
    return;
  }
  long long index = -1;
  double value = 0;
  // "SaveTask37" leaves "37" after the prefix and fills countVar[37].
  if (key.starts_with(kCounterPrefix) && ParseInt(key.substr(kCounterPrefix.size()), index) && index >= 0 &&
      index < kTaskCount) {
    // Unreadable text, a negative number and a NaN, for which value >= 0 is false, all load as 0.
    countVar[index] = ParseFloat(text, value) && value >= 0 ? static_cast<float>(value) : 0.0f;
    return;
  }
  Log("TaskData: the saved key \"" + std::string(key) + "\" is not one of the task book's, skipped");
}

// Has to run before the first runTick of a run, because a fatal crash is measured by countTimeRun
// and would otherwise include the previous run's seconds.
void TaskData::ResetOneRun() {
  countTimeRun = 0;
  countTimeStay = 0;
  const std::vector<TaskDef>& book = TaskBook();
  if (book.size() != static_cast<std::size_t>(kTaskCount)) return;
  const int first = pageTask * kTaskPageSize;
  for (int i = first; i < first + kTaskPageSize; ++i)
    if (book[i].perRun) countVar[i] = 0;
}

// The done flags describe the current page only, so a row of another shown page cannot be judged
// and takes no tap.
bool TaskData::CanSkip(int indexTask) {
  return pageTask < maxPage && pageTaskShow == pageTask && !CheckTaskDone(indexTask);
}

TaskData::SkipResult TaskData::SkipTask(int indexTask) {
  if (pageTask >= maxPage || CheckTaskDone(indexTask)) {
    Log("TaskData: task " + std::to_string(indexTask) + " cannot be skipped, nothing paid");
    return SkipResult::refused;
  }
  if (Modules.totalCoin < diamondSkip) return SkipResult::notEnoughDiamonds;
  // Every refusal has been tested by now, so diamonds leave only for a skip that goes through; a
  // total of exactly 5000 is enough.
  Modules.totalCoin -= diamondSkip;
  Modules.SaveCoin();
  // Completing the task a second time after this report could set a flag on a freshly turned page,
  // hence the new check that follows.
  Report(TaskEvent::coinsSpent, diamondSkip);
  // The spending may itself have finished this task (a spend task) or the page.
  if (!CheckTaskDone(indexTask)) Complete(indexTask);
  return SkipResult::skipped;
}

void TaskData::PayPendingPageRewards() {
  for (; newTaskPage > 0; --newTaskPage) PayPageReward();
}

void TaskData::ResetToDefaults() {
  pageTask = pageTaskShow = 0;
  listTask.fill(0);
  countVar.fill(0);
  countTimeStay = countTimeRun = countScoreNoDiamond = countScoreNoJump = countScoreNoItem = 0;
  newTaskDone = -1;
  newTaskPage = 0;
  // Waiting saves are dropped, not written: a flush after the reset would store the cleared
  // values.
  savePending = false;
  countersPending.reset();
  TaskMessages::Reset();
  TaskMessages::SetRunScreenShowing(false);
  // TaskMessages::Reset leaves lastTask alone, so it is cleared separately.
  TaskMessages::lastTask = -1;
}

}  // namespace vt
