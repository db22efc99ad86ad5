#pragma once
// Where the game finds its content (assets/, localization/tables/) and keeps player data.

#include <filesystem>

namespace vt {

/// The folder holding assets/ and localization/: $VT_CONTENT_DIR, else the source tree the
/// game was built from.
std::filesystem::path ContentRoot();
void SetContentRoot(const std::filesystem::path& root);
std::filesystem::path AssetPath(const std::filesystem::path& relative);

/// The user's data folder for the game: $XDG_DATA_HOME/velvetrack, else
/// ~/.local/share/velvetrack. Not created here.
std::filesystem::path DefaultDataDir();
/// The data folder in use (DefaultDataDir() unless --data-dir set another).
std::filesystem::path DataDir();
void SetDataDir(const std::filesystem::path& dir);

}  // namespace vt
