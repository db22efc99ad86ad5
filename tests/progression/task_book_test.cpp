// The task book's data file: the real one is complete and agrees with the saved keys and the
// text table; a broken one is refused with a line naming the file and the place.

#include "core/saved_keys.h"
#include "engine/base/paths.h"
#include "localization/language_tables.h"
#include "progression/task_book.h"

#include <gtest/gtest.h>

#include <set>

namespace vt::test {
namespace {

// Checks the task book from two sides: the shipped file against the rest of the game's data, and
// small JSON documents against the parser's refusals. The helper loads the shipped file and hands
// back its tasks, while problems collect in the caller's error list. The first test compares those
// tasks with the saved keys and the language tables. The second damages a valid document in one
// place at a time and expects the first error to name that place.
std::vector<TaskDef> RealBook(std::vector<std::string>& errors) {
  std::vector<TaskDef> tasks;
  LoadTaskBook(AssetPath(kTaskBookFile), kTaskBookFile, tasks, errors);
  return tasks;
}

TEST(TaskBookData, TheGameFileHoldsEveryTaskWithItsTextsAndSavedCounters) {
  std::vector<std::string> errors;
  const std::vector<TaskDef> tasks = RealBook(errors);
  // The message is built only when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  // This must hold before the loops below index tasks up to kTaskCount.
  ASSERT_EQ(tasks.size(), static_cast<std::size_t>(kTaskCount));
  ASSERT_EQ(kTaskPageCount, 16);

  std::set<int> perRun;
  for (int i = 0; i < kTaskCount; ++i) {
    if (tasks[i].perRun) perRun.insert(i);
    // A counter that outlives the program has its row in the saved keys, and only such a one.
    const bool saved = FindSavedKey("SaveTask" + std::to_string(i)) != nullptr;
    // Comparing the two booleans catches both directions: a saved counter without a key row, and a
    // key row for a task with another rule.
    EXPECT_EQ(saved, tasks[i].rule == TaskRule::accumulateSaved) << "task " << i;
  }
  // Spot checks of the table against what the players read in the book.
  EXPECT_EQ(perRun.size(), 40u);
  EXPECT_TRUE(perRun.contains(157) && perRun.contains(1) && !perRun.contains(32));
  EXPECT_EQ(tasks[121].event, TaskEvent::boatBought);
  EXPECT_EQ(tasks[121].target, 6);
  EXPECT_EQ(tasks[29].rule, TaskRule::lowerThreshold);
  EXPECT_EQ(tasks[153].rule, TaskRule::threshold);
  EXPECT_EQ(tasks[69].event, TaskEvent::rollTrainRoof);

  std::string error;
  // The tables fill LanguageTask::taskContent, so they must load before its size and texts are
  // read.
  ASSERT_TRUE(LoadLanguageTables(ContentRoot() / "localization" / "tables", error)) << error;
  ASSERT_EQ(LanguageTask::taskContent.size(), static_cast<std::size_t>(kTaskCount));
  for (int i = 0; i < kTaskCount; ++i) {
    ASSERT_EQ(LanguageTask::taskContent[i].size(), static_cast<std::size_t>(kLanguageSlotCount)) << "task " << i;
    for (const std::string& text : LanguageTask::taskContent[i]) EXPECT_FALSE(text.empty()) << "task " << i;
  }
}

TEST(TaskBookData, ABrokenFileIsRefusedWithItsPlace) {
  nlohmann::json good = {{"tasks", nlohmann::json::array()}};
  // Each entry's task number equals its position, an order the parser insists on.
  for (int i = 0; i < kTaskCount; ++i)
    good["tasks"].push_back({{"task", i}, {"event", "jump"}, {"rule", "accumulate"}, {"target", 1}, {"perRun", false}});
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*mutate)(nlohmann::json&);
    const char* expected;
  };
  const Case cases[] = {
      {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "expected an object"},
      {"no list", [](nlohmann::json& j) { j.erase("tasks"); }, "tasks.json: /tasks: expected a list of tasks"},
      {"a task short", [](nlohmann::json& j) { j["tasks"].erase(159); }, "tasks.json: /tasks: expected 160 tasks, found 159"},
      {"out of order", [](nlohmann::json& j) { j["tasks"][3]["task"] = 4; }, "tasks.json: /tasks/3/task: expected the task number 3"},
      {"unknown event", [](nlohmann::json& j) { j["tasks"][7]["event"] = "fly"; }, "tasks.json: /tasks/7/event: unknown event \"fly\""},
      {"unknown rule", [](nlohmann::json& j) { j["tasks"][8]["rule"] = "sum"; }, "tasks.json: /tasks/8/rule: unknown rule \"sum\""},
      {"zero target", [](nlohmann::json& j) { j["tasks"][9]["target"] = 0; }, "tasks.json: /tasks/9/target: expected a positive number"},
      {"text target", [](nlohmann::json& j) { j["tasks"][9]["target"] = "5"; }, "/tasks/9/target"},
      {"entry not an object", [](nlohmann::json& j) { j["tasks"][2] = 5; }, "tasks.json: /tasks/2: expected an object"},
  };
  for (const Case& c : cases) {
    // Each case damages its own copy, so one mutation cannot leak into the next.
    nlohmann::json doc = good;
    c.mutate(doc);
    // The list starts with one entry so that a parser that cleared or filled it before refusing
    // would be caught by the size check.
    std::vector<TaskDef> out{TaskDef{}};
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseTaskBook(doc, "tasks.json", out, errors)) << c.name;
    ASSERT_FALSE(errors.empty()) << c.name;
    // Only the first error is searched, and for a part of the line, so an expectation such as
    // "/tasks/9/target" leaves the remaining wording free.
    EXPECT_NE(errors.front().find(c.expected), std::string::npos) << c.name << ": " << errors.front();
    EXPECT_EQ(out.size(), 1u) << c.name << ": a refused book leaves the old one";
  }
  std::vector<TaskDef> out;
  std::vector<std::string> errors;
  // The undamaged document must pass; otherwise the refusals above could come from the base
  // document and not from the mutations.
  EXPECT_TRUE(ParseTaskBook(good, "tasks.json", out, errors));
  EXPECT_FALSE(LoadTaskBook("no/such/task_book.json", "task_book.json", out, errors));
  // The line carries the display name given as second argument, not the path that was tried. The
  // list is reused from the parse above, hence back().
  EXPECT_EQ(errors.back(), "task_book.json: cannot be read");
}

}  // namespace
}  // namespace vt::test
