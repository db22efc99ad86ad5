#pragma once
// Core defaults and a fresh store, the game's task book, and a main page that can be shown or
// hidden (page rewards are paid at once only while it shows).

#include "engine/scene/engine.h"
#include "progression/reward_popup.h"
#include "progression/task_data.h"
#include "tests/core/core_fixture.h"

namespace vt::test {

/// Every open task of the current page done, one after another.
inline void FinishPage() {
  const int first = TaskData::pageTask * kTaskPageSize;
  for (int i = first; i < first + kTaskPageSize; ++i)
    if (!TaskData::CheckTaskDone(i)) TaskData::UpdateTaskDone(i);
}
inline void Repeat(int times, TaskEvent event, float amount = 1) {
  for (int i = 0; i < times; ++i) TaskData::Report(event, amount);
}
/// The done flag of a task of the current page.
inline bool Done(int task) { return TaskData::listTask[task % kTaskPageSize] != 0; }

class ProgressionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // As the game does: the device's cipher key in use before anything is saved.
    Modules.LoadDataSave();
    ASSERT_EQ(TaskBook().size(), static_cast<std::size_t>(kTaskCount));
    mainPage = engine.CreateObject("MainGame");
    mainPage->SetActive(false);
    Modules.containMainGame = mainPage;
  }

  Engine engine;
  SceneObject* mainPage = nullptr;
};

}  // namespace vt::test
