#pragma once
// Hooks of the start-up load for parts of the game that keep their own keys.

namespace vt {

/// Called at the end of Modules.LoadDataSave() to read the task book's keys (empty until the
/// task book installs its loader).
using TaskLoader = void (*)();
void SetTaskLoader(TaskLoader loader);

}  // namespace vt
