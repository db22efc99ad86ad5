#pragma once

namespace vt {

/// Makes the world's components known by name to data files.
void RegisterWorldComponents();

}  // namespace vt
