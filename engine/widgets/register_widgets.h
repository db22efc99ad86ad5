#pragma once

namespace vt {

/// Makes every interface component known to data loading by name, lets fonts be named in
/// data, and builds the generated interface sprites. Call once at start-up (again is harmless).
void RegisterWidgetComponents();

}  // namespace vt
