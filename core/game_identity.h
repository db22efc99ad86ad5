#pragma once
// Who the game is to the engine: the name of its data folder, its window title and the salt of
// the device identifier. app/ and the tools that read player data apply it before anything
// asks for the data folder or the device.

#include "engine/base/paths.h"
#include "engine/device/device.h"

namespace vt {

/// The folder under the user's data folder: ~/.local/share/velvetrack.
inline constexpr const char* kGameDataFolder = "velvetrack";
inline constexpr const char* kGameTitle = "Velvetrack";
/// Hashed in front of the machine id. Never change it: the device identifier, and with it the
/// key of every player's saved data, is derived from it.
inline constexpr const char* kDeviceIdSalt = "velvetrack device ";

inline void ApplyGameIdentity() {
  SetDataFolderName(kGameDataFolder);
  device::SetIdentifierSalt(kDeviceIdSalt);
}

}  // namespace vt
