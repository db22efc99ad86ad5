#pragma once
// The task book as data: what feeds each of the 160 tasks, which rule counts it, its target and
// whether its counter starts again with every run. Read from assets/tasks/task_book.json; the
// task texts live in the task table of the text tables (LanguageTask::taskContent).

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

/// The game events that feed tasks, as the data file spells them.
#define VT_TASK_EVENTS(X)                                                                                         \
  X(coinCollected) X(coinCollectedJetpack) X(coinCollectedBoat) X(coinMagnetOrLoss) X(coinMagnetOnly)            \
  X(scoreGained) X(scoreGainedBoat) X(scoreNoDiamond) X(scoreNoJump) X(scoreNoItem) X(powerUpPicked)             \
  X(keyPicked) X(sneakersPicked) X(magnetPicked) X(jetpackPicked) X(mysteryBoxPicked) X(barrelCrash)             \
  X(challengeCompleted) X(roll) X(rollCentreLane) X(rollRightLane) X(rollLeftLane) X(rollGroundTrainRoof)        \
  X(rollMonorailRoof) X(rollTrainRoof) X(jump) X(jumpBoat) X(hoverboardActivated) X(hoverboardNoCrash)           \
  X(barrierStumble) X(touchMonorail) X(touchGroundTrain) X(touchTrain) X(trainTopLeft) X(sideBumpRecovered)     \
  X(sideBump) X(barrierPassed) X(trainPassed) X(barrelPassed) X(trapSprung) X(flyCamCaught) X(boatRideStarted)  \
  X(stayInLane) X(fatalCrash) X(friendBeaten) X(ownBestBeaten) X(scoreBoosterUsed) X(coinsSpent)                \
  X(mysteryBoxBought) X(wheelSpinBought) X(jetpackBought) X(hoverboardBought) X(boatBought) X(wheelSpun)        \
  X(laneChanged) X(runTick)

enum class TaskEvent {
#define VT_TASK_EVENT_ENUM(name) name,
  VT_TASK_EVENTS(VT_TASK_EVENT_ENUM)
#undef VT_TASK_EVENT_ENUM
};

/// How a task counts its event.
enum class TaskRule {
  /// The amount is added to the counter (never below 0); done at the target.
  accumulate,
  /// As accumulate, and the counter is saved after every change.
  accumulateSaved,
  /// A live measurement; done when it reaches the target. The counter is not touched.
  threshold,
  /// A live measurement; done when it is at most the target.
  lowerThreshold,
};

struct TaskDef {
  TaskEvent event = TaskEvent::coinCollected;
  TaskRule rule = TaskRule::accumulate;
  /// Units of the event (diamonds, points, seconds, times); positive.
  float target = 1;
  /// The counter is cleared at the start of every run.
  bool perRun = false;
};

inline constexpr int kTaskCount = 160;
/// Tasks on one page of the book; a full page pays a scratch card.
inline constexpr int kTaskPageSize = 10;
inline constexpr int kTaskPageCount = kTaskCount / kTaskPageSize;
/// The data file, under the assets folder.
inline constexpr const char* kTaskBookFile = "tasks/task_book.json";

std::string_view TaskEventName(TaskEvent event);
std::optional<TaskEvent> TaskEventNamed(std::string_view name);

/// Reads a task book document: {"tasks": [{"task", "event", "rule", "target", "perRun"}, ...]},
/// exactly kTaskCount tasks in number order. Every problem goes to `errors` as
/// "<file>: <path>: <what>"; false when there was one, and `out` is then left alone.
bool ParseTaskBook(const nlohmann::json& doc, const std::string& file, std::vector<TaskDef>& out,
                   std::vector<std::string>& errors);
/// Reads and parses a file; a file that is missing or is not JSON is one error naming it.
bool LoadTaskBook(const std::filesystem::path& path, const std::string& label, std::vector<TaskDef>& out,
                  std::vector<std::string>& errors);

/// The game's task book, read from the assets on first use. With a problem in the file it is
/// logged once and the book is empty: no task then counts progress.
const std::vector<TaskDef>& TaskBook();
/// Replaces the game's task book (tests, tools).
void SetTaskBook(std::vector<TaskDef> tasks);

}  // namespace vt
