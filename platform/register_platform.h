#pragma once

namespace vt {

/// Makes the platform's components known by name to data files.
void RegisterPlatformComponents();

}  // namespace vt
