// The task book's rules on the game's own table: what counts, what clamps, what a run clears,
// the saved counters, the page turn and its scratch cards, skipping, and the saved state
// through a new process.

#include "core/save_load_data.h"
#include "core/state_dump.h"
#include "tests/progression/progression_fixture.h"

namespace vt::test {
namespace {

class TaskRulesTest : public ProgressionTest {};

TEST_F(TaskRulesTest, AccumulateClampsAtZeroAndFinishesAtTheTarget) {
  // Task 0: collect 100 diamonds; a barrel's loss takes diamonds back, never below none.
  TaskData::Report(TaskEvent::coinCollected, 30);
  TaskData::Report(TaskEvent::coinCollected, -50);
  EXPECT_EQ(TaskData::countVar[0], 0);
  TaskData::Report(TaskEvent::coinCollected, 99);
  EXPECT_FALSE(Done(0));
  TaskData::Report(TaskEvent::coinCollected, 1);
  EXPECT_TRUE(Done(0));
  // Done tasks and tasks of other pages count nothing.
  TaskData::Report(TaskEvent::coinCollected, 10);
  EXPECT_EQ(TaskData::countVar[0], 100);
  Repeat(40, TaskEvent::jump);
  EXPECT_EQ(TaskData::countVar[19], 0) << "task 19 is on page 1";
  EXPECT_EQ(TaskData::countVar[3], 20) << "a done task stops counting";
  EXPECT_TRUE(Done(3));
  EXPECT_EQ(TaskData::newTaskDone, 3);
  EXPECT_EQ(SaveLoadData::LoadData("SaveTaskList", true), "1;0;0;1;0;0;0;0;0;0");
}

TEST_F(TaskRulesTest, ARunClearsOnlyTheCurrentPagesPerRunCounters) {
  TaskData::Report(TaskEvent::scoreGained, 600);  // tasks 1 and 8 (in one run)
  TaskData::Report(TaskEvent::coinCollected, 40);  // task 0 (in total)
  TaskData::countVar[12] = 150;                    // page 1, in one run
  TaskData::countTimeRun = 30;
  Modules.ResetGame();
  EXPECT_EQ(TaskData::countVar[1], 0);
  EXPECT_EQ(TaskData::countVar[8], 0);
  EXPECT_EQ(TaskData::countVar[0], 40);
  EXPECT_EQ(TaskData::countVar[12], 150);
  EXPECT_EQ(TaskData::countTimeRun, 0);

  // A build without the per-run clear keeps the run's counters through the menu.
  Modules.admobAds = false;
  TaskData::Report(TaskEvent::scoreGained, 600);
  Modules.ResetGame();
  EXPECT_EQ(TaskData::countVar[1], 600);
}

TEST_F(TaskRulesTest, ThresholdsWatchALiveMeasureAndLeaveTheCounter) {
  struct Case {
    const char* name;
    int page;
    int task;
    void (*play)();
    bool done;
  };
  const Case cases[] = {
      // Task 13: 500 points without a diamond; a diamond starts the measure again.
      {"score, a diamond, score", 1, 13,
       [] {
         TaskData::Report(TaskEvent::scoreGained, 400);
         TaskData::Report(TaskEvent::coinCollected, 1);
         TaskData::Report(TaskEvent::scoreGained, 400);
       },
       false},
      {"a loss is not a diamond", 1, 13,
       [] {
         TaskData::Report(TaskEvent::scoreGained, 400);
         TaskData::Report(TaskEvent::coinCollected, -5);
         TaskData::Report(TaskEvent::scoreGained, 100);
       },
       true},
      // Task 82: 5000 points without jumping.
      {"a jump on the way", 8, 82,
       [] {
         TaskData::Report(TaskEvent::scoreGained, 4000);
         TaskData::Report(TaskEvent::jump);
         TaskData::Report(TaskEvent::scoreGained, 4000);
       },
       false},
      // Task 11: 6 seconds in one lane, counted in half seconds.
      {"a lane change at 5.5 s", 1, 11,
       [] {
         Repeat(11, TaskEvent::runTick, 0.5f);
         TaskData::Report(TaskEvent::laneChanged);
         Repeat(11, TaskEvent::runTick, 0.5f);
       },
       false},
      {"6 s in one lane", 1, 11, [] { Repeat(12, TaskEvent::runTick, 0.5f); }, true},
      // Task 29: caught within the first 10 seconds (at most the target).
      {"caught at 10 s", 2, 29,
       [] {
         Repeat(20, TaskEvent::runTick, 0.5f);
         TaskData::Report(TaskEvent::fatalCrash);
       },
       true},
      {"caught at 10.5 s", 2, 29,
       [] {
         Repeat(21, TaskEvent::runTick, 0.5f);
         TaskData::Report(TaskEvent::fatalCrash);
       },
       false},
  };
  for (const Case& c : cases) {
    TaskData::ResetToDefaults();
    TaskData::pageTask = c.page;
    c.play();
    EXPECT_EQ(Done(c.task), c.done) << c.name;
    EXPECT_EQ(TaskData::countVar[c.task], 0) << c.name;
  }
}

TEST_F(TaskRulesTest, TheSavedCountersComeBackAfterARestartAndNoOtherDoes) {
  TaskData::pageTask = 9;
  Repeat(2, TaskEvent::challengeCompleted);  // task 95 (saved)
  Repeat(7, TaskEvent::jump);                // task 91 (memory only)
  EXPECT_EQ(SaveLoadData::LoadData("SaveTask95", true), "2");
  TaskData::SaveTaskData();
  Restart();
  EXPECT_EQ(TaskData::pageTask, 9);
  EXPECT_EQ(TaskData::countVar[95], 2);
  EXPECT_EQ(TaskData::countVar[91], 0);
  Repeat(3, TaskEvent::challengeCompleted);
  EXPECT_TRUE(Done(95));
}

TEST_F(TaskRulesTest, AFullPagePaysOneCardPerPageAndTheLastPageStartsOver) {
  TaskData::countVar[3] = 12;
  FinishPage();
  EXPECT_EQ(TaskData::pageTask, 1);
  EXPECT_EQ(TaskData::listTask, (std::array<int, kTaskPageSize>{}));
  EXPECT_EQ(TaskData::countVar[3], 12) << "the counters are kept";
  FinishPage();
  // Two pages while the main page was hidden: two cards owed, paid when it shows.
  EXPECT_EQ(TaskData::newTaskPage, 2);
  EXPECT_EQ(Modules.totalScratchCard, 0);
  mainPage->SetActive(true);
  TaskData::PayPendingPageRewards();
  EXPECT_EQ(TaskData::newTaskPage, 0);
  EXPECT_EQ(Modules.totalScratchCard, 2);
  EXPECT_EQ(QueuedRewardPopups(), 1u);
  // With the main page showing the card is paid at once; the last page stays the last.
  TaskData::pageTask = TaskData::maxPage;
  TaskData::countVar[150] = 1000;
  FinishPage();
  EXPECT_EQ(TaskData::pageTask, TaskData::maxPage);
  EXPECT_EQ(TaskData::listTask, (std::array<int, kTaskPageSize>{}));
  EXPECT_EQ(Modules.totalScratchCard, 3);
  EXPECT_EQ(SaveLoadData::LoadData("SaveTaskPage", true), "15");
  // A counter already past its target finishes again on its next event.
  TaskData::Report(TaskEvent::roll);
  EXPECT_TRUE(Done(150));
}

TEST_F(TaskRulesTest, SkippingCostsDiamondsAndIsRefusedWhereNothingCanBeSkipped) {
  struct Case {
    const char* name;
    int page;
    int coins;
    int task;
    TaskData::SkipResult result;
  };
  const Case cases[] = {
      {"an open task", 5, 6000, 50, TaskData::SkipResult::skipped},
      {"too few diamonds", 5, 4999, 50, TaskData::SkipResult::notEnoughDiamonds},
      {"the last page", 15, 9000, 151, TaskData::SkipResult::refused},
      {"another page", 5, 9000, 61, TaskData::SkipResult::refused},
  };
  for (const Case& c : cases) {
    TaskData::ResetToDefaults();
    TaskData::pageTask = TaskData::pageTaskShow = c.page;
    Modules.totalCoin = c.coins;
    Modules.SaveCoin();
    EXPECT_EQ(TaskData::CanSkip(c.task), c.result != TaskData::SkipResult::refused) << c.name;
    EXPECT_EQ(TaskData::SkipTask(c.task), c.result) << c.name;
    const bool paid = c.result == TaskData::SkipResult::skipped;
    EXPECT_EQ(Modules.totalCoin, paid ? c.coins - TaskData::diamondSkip : c.coins) << c.name;
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), std::to_string(Modules.totalCoin)) << c.name;
    EXPECT_EQ(TaskData::listTask[c.task % kTaskPageSize], paid ? 1 : 0) << c.name;
    // The skip counts as spending (task 53 on page 5).
    EXPECT_EQ(TaskData::countVar[53], paid ? 5000 : 0) << c.name;
  }
  // A done task is not paid for twice.
  EXPECT_EQ(TaskData::SkipTask(50), TaskData::SkipResult::skipped);
  EXPECT_EQ(TaskData::SkipTask(50), TaskData::SkipResult::refused);
  // Skipping the spend task itself: the spending finishes it, once.
  TaskData::countVar[53] = 46000;
  Modules.totalCoin = 5000;
  EXPECT_EQ(TaskData::SkipTask(53), TaskData::SkipResult::skipped);
  EXPECT_EQ(Modules.totalCoin, 0);
  EXPECT_EQ(TaskData::pageTask, 5);
  EXPECT_EQ(TaskData::listTask[3], 1);
}

TEST_F(TaskRulesTest, TheTaskStateComesBackThroughTheStoreAndBadValuesReadSafely) {
  TaskData::pageTask = 7;
  TaskData::listTask = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  TaskData::countVar[114] = 3.5f;
  TaskData::SaveTaskData();
  TaskData::SaveTaskValue(114);
  Restart();
  EXPECT_EQ(TaskData::pageTask, 7);
  EXPECT_EQ(TaskData::listTask, (std::array<int, kTaskPageSize>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(TaskData::countVar[114], 3.5f);
  const nlohmann::json dump = DumpPlayerState();
  EXPECT_EQ(dump["pageTask"], 7);
  EXPECT_EQ(dump["listTask"][2], 1);
  EXPECT_EQ(dump["countVar"][114], 3.5);

  // A page past the book, a short list and an edited counter.
  SaveLoadData::SaveData("SaveTaskPage", "99", true);
  SaveLoadData::SaveData("SaveTaskList", "1;1", true);
  store->SetString("SaveTask114", "900");
  store->Save();
  Restart();
  EXPECT_EQ(TaskData::pageTask, TaskData::maxPage);
  EXPECT_EQ(TaskData::listTask, (std::array<int, kTaskPageSize>{1, 1}));
  EXPECT_EQ(TaskData::countVar[114], 0);
}

// A page finished (and a saved counter changed) in a running frame is written once no run
// plays: the store sees nothing before, and a restart after the flush reads them back.
TEST_F(TaskRulesTest, APageSavedDuringARunIsWrittenOnceTheRunIsOver) {
  const std::string saved = SaveLoadData::LoadData("SaveTaskPage", true);
  Modules.statusGame = StatusGame::play;
  FinishPage();
  TaskData::countVar[114] = 2;
  TaskData::SaveTaskValue(114);
  EXPECT_EQ(TaskData::pageTask, 1);
  EXPECT_TRUE(TaskData::TaskSavePending());
  EXPECT_EQ(SaveLoadData::LoadData("SaveTaskPage", true), saved) << "nothing written in a running frame";
  EXPECT_EQ(SaveLoadData::LoadData("SaveTask114", true), "");
  Modules.statusGame = StatusGame::over;
  TaskData::FlushTaskSave();
  EXPECT_FALSE(TaskData::TaskSavePending());
  Restart();
  EXPECT_EQ(TaskData::pageTask, 1);
  EXPECT_EQ(TaskData::countVar[114], 2);
  EXPECT_FALSE(TaskData::TaskSavePending()) << "a restart forgets nothing and owes no write";
}

}  // namespace
}  // namespace vt::test
