#pragma once

namespace vt {

/// Makes the runner's components known by name to data files.
void RegisterRunnerComponents();

}  // namespace vt
