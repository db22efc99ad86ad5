/*
 * Reads the task definitions from a JSON file, checks them and keeps the game's one copy.
 * LoadTaskBook turns the file into a document and ParseTaskBook checks it entry by entry,
 * gathering messages in a shared error list. TaskBook does this on first use, unless SetTaskBook
 * has already supplied the tasks. A book is accepted whole or not at all.
 */
#include "progression/task_book.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/scene/json_reader.h"

#include <array>
#include <fstream>
#include <sstream>

namespace vt {

namespace {

// Indexed by the TaskEvent value, so the names must stand in the enum's order.
constexpr std::string_view kEventNames[] = {
#define VT_TASK_EVENT_NAME(name) #name,
    VT_TASK_EVENTS(VT_TASK_EVENT_NAME)
#undef VT_TASK_EVENT_NAME
};

constexpr std::array<std::pair<std::string_view, TaskRule>, 4> kRuleNames = {{
    {"accumulate", TaskRule::accumulate},
    {"accumulateSaved", TaskRule::accumulateSaved},
    {"threshold", TaskRule::threshold},
    {"lowerThreshold", TaskRule::lowerThreshold},
}};

// `loaded` is kept apart from `tasks` because a failed load leaves the list empty and must still
// count as done.
struct GameTaskBook {
  std::vector<TaskDef> tasks;
  bool loaded = false;
};

GameTaskBook& Game() {
  static GameTaskBook book;
  return book;
}

// Goes on after a bad field so that one pass reports every problem of the entry; success means
// that the error count did not grow.
bool ParseTask(const JsonReader& r, const nlohmann::json& entry, int number, const std::string& path, TaskDef& task) {
  const std::size_t before = r.errorCount();
  if (!r.ExpectObject(entry, path)) return false;
  // Each entry must state its own index, counted from 0: the fourth must say 3. The -1 start
  // matches no index.
  int declared = -1;
  if (!r.Read(entry, "task", declared, path) || declared != number)
    r.Error(JsonReader::Child(path, "task"), "expected the task number " + std::to_string(number));
  std::string event, rule;
  if (!r.Read(entry, "event", event, path)) r.Error(JsonReader::Child(path, "event"), "expected an event name");
  else if (const auto e = TaskEventNamed(event)) task.event = *e;
  else r.Error(JsonReader::Child(path, "event"), "unknown event \"" + event + "\"");
  if (!r.Read(entry, "rule", rule, path)) {
    r.Error(JsonReader::Child(path, "rule"), "expected a rule name");
  } else {
    bool known = false;
    for (const auto& [name, value] : kRuleNames)
      if (name == rule) task.rule = value, known = true;
    if (!known) r.Error(JsonReader::Child(path, "rule"), "unknown rule \"" + rule + "\"");
  }
  if (!r.Read(entry, "target", task.target, path) || !(task.target > 0))
    r.Error(JsonReader::Child(path, "target"), "expected a positive number");
  // The result is not tested, so only an error recorded by Read itself can fail the entry here.
  r.Read(entry, "perRun", task.perRun, path);
  return r.errorCount() == before;
}

}  // namespace

std::string_view TaskEventName(TaskEvent event) { return kEventNames[static_cast<std::size_t>(event)]; }

std::optional<TaskEvent> TaskEventNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kEventNames); ++i)
    if (kEventNames[i] == name) return static_cast<TaskEvent>(i);
  return std::nullopt;
}

bool ParseTaskBook(const nlohmann::json& doc, const std::string& file, std::vector<TaskDef>& out,
                   std::vector<std::string>& errors) {
  // The caller's list may already hold messages, so success is judged by growth and not by
  // emptiness.
  const std::size_t before = errors.size();
  JsonReader r(file, errors);
  if (!r.ExpectObject(doc, "")) return false;
  const nlohmann::json* list = r.Array(doc, "tasks", "");
  if (!list) {
    // Adds a message only when the reader recorded none, so a failure is neither silent nor told
    // twice.
    if (errors.size() == before) r.Error("/tasks", "expected a list of tasks");
    return false;
  }
  // A wrong count is recorded but the entries are still checked, which brings their errors out in
  // the same pass.
  if (list->size() != static_cast<std::size_t>(kTaskCount))
    r.Error("/tasks", "expected " + std::to_string(kTaskCount) + " tasks, found " + std::to_string(list->size()));
  // Filled apart from `out`, which stays untouched unless the whole book is valid.
  std::vector<TaskDef> tasks(list->size());
  for (std::size_t i = 0; i < list->size(); ++i)
    ParseTask(r, (*list)[i], static_cast<int>(i), JsonReader::Child("/tasks", i), tasks[i]);
  if (errors.size() != before) return false;
  out = std::move(tasks);
  return true;
}

bool LoadTaskBook(const std::filesystem::path& path, const std::string& label, std::vector<TaskDef>& out,
                  std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(label + ": cannot be read");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  std::string error;
  if (!ParseJson(text.str(), doc, error)) {
    errors.push_back(label + ": " + error);
    return false;
  }
  return ParseTaskBook(doc, label, out, errors);
}

const std::vector<TaskDef>& TaskBook() {
  GameTaskBook& book = Game();
  if (book.loaded) return book.tasks;
  // Set before the attempt, so a missing or bad file is read and logged once and later calls
  // return the empty list.
  book.loaded = true;
  std::vector<std::string> errors;
  if (!LoadTaskBook(AssetPath(kTaskBookFile), kTaskBookFile, book.tasks, errors))
    for (const std::string& e : errors) Log("TaskBook: " + e + ", no task counts progress");
  return book.tasks;
}

// Marking the book loaded keeps TaskBook from reading the file over these tasks. The list is
// replaced in place, so a reference from TaskBook sees the new tasks, but pointers to single tasks
// do not survive.
void SetTaskBook(std::vector<TaskDef> tasks) {
  Game().tasks = std::move(tasks);
  Game().loaded = true;
}

}  // namespace vt
