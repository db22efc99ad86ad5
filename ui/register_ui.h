#pragma once

namespace vt {

/// Makes the interface's components known by name to data files.
void RegisterUiComponents();

}  // namespace vt
