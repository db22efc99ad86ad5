#pragma once
// Where the game finds its content (assets/, localization/tables/) and keeps player data.

#include <filesystem>
#include <string>

namespace vt {

/// The folder holding assets/ and localization/, looked up once: $VT_CONTENT_DIR; else the
/// installed data folder beside the program (for example bin/../share/mygame), when it holds
/// assets/; else the source tree the program was built from, when the build keeps that fallback;
/// else the working folder.
std::filesystem::path ContentRoot();
/// The lookup behind ContentRoot() with its inputs given: an empty override, installed folder
/// (relative to programDir) or source root is skipped.
std::filesystem::path FindContentRoot(const std::string& override, const std::filesystem::path& programDir,
                                      const std::filesystem::path& installedRelative,
                                      const std::filesystem::path& sourceRoot);
void SetContentRoot(const std::filesystem::path& root);
std::filesystem::path AssetPath(const std::filesystem::path& relative);

/// The name of the game's folder under the user's data folder ("mygame"); the game sets it at
/// start-up, before any data folder is asked for. Unset, it is the program's file name (tests
/// and tools then keep their data apart from the game's).
void SetDataFolderName(const std::string& name);
/// The running program's file name ("world_tests").
std::string ProgramName();
/// The folder of the running program (empty when the system does not say).
std::filesystem::path ProgramDir();
/// The user's data folder for the game: $XDG_DATA_HOME/<name>, else ~/.local/share/<name>.
/// Not created here.
std::filesystem::path DefaultDataDir();
/// The data folder in use (DefaultDataDir() unless --data-dir set another).
std::filesystem::path DataDir();
void SetDataDir(const std::filesystem::path& dir);

}  // namespace vt
