#pragma once

namespace vt {

/// Makes every component type of the engine and the game known to data files by name, and the
/// resource loaders ready. The game and the content validator call it; again is harmless.
void RegisterGameComponents();

}  // namespace vt
