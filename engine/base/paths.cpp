/*
 * Works out where content is read from and where player data is kept, from environment variables,
 * the program's own location and build-time settings. The content root is looked up on first use
 * and then held until it is set explicitly. The data folder is worked out afresh at each call
 * while no folder has been set, so a folder name given later still takes effect. Nothing here
 * creates a folder.
 */
#include "engine/base/paths.h"

#include "engine/base/log.h"

#include <cstdlib>

// The build says where the installed data lies relative to the installed program, and which
// source tree to fall back to (none in a build made for packages).
#ifndef VT_DEFAULT_CONTENT_ROOT
#define VT_DEFAULT_CONTENT_ROOT ""
#endif
#ifndef VT_INSTALLED_CONTENT_DIR
#define VT_INSTALLED_CONTENT_DIR ""
#endif

namespace vt {

namespace {
std::filesystem::path ProgramPath() {
  std::error_code ec;
  // On Linux this link names the running executable; if it can't be read, the empty path makes
  // callers fall back.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

// The error_code overload reports an unreadable or missing folder as false instead of throwing.
bool HoldsContent(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir / "assets", ec);
}

std::filesystem::path& Root() {
  // The initialiser runs once, at the first call, so changing VT_CONTENT_DIR after that has no
  // effect.
  static std::filesystem::path root = [] {
    const char* env = std::getenv("VT_CONTENT_DIR");
    return FindContentRoot(env ? env : "", ProgramDir(), VT_INSTALLED_CONTENT_DIR, VT_DEFAULT_CONTENT_ROOT);
  }();
  return root;
}
}  // namespace

std::filesystem::path FindContentRoot(const std::string& override, const std::filesystem::path& programDir,
                                      const std::filesystem::path& installedRelative,
                                      const std::filesystem::path& sourceRoot) {
  // An explicit override is taken as it is, without checking for assets/, so a wrong one shows up
  // later as missing files rather than as a silent fallback.
  if (!override.empty()) return override;
  if (!programDir.empty() && !installedRelative.empty()) {
    // Folds the ".." parts by text alone: /opt/game/bin with ../share/mygame becomes
    // /opt/game/share/mygame.
    const std::filesystem::path installed = (programDir / installedRelative).lexically_normal();
    if (HoldsContent(installed)) return installed;
  }
  if (!sourceRoot.empty() && HoldsContent(sourceRoot)) return sourceRoot;
  return ".";
}

std::filesystem::path ContentRoot() { return Root(); }
void SetContentRoot(const std::filesystem::path& root) { Root() = root; }
std::filesystem::path AssetPath(const std::filesystem::path& relative) { return Root() / "assets" / relative; }

namespace {
std::filesystem::path& DataDirSetting() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

std::filesystem::path DataDir() { return DataDirSetting().empty() ? DefaultDataDir() : DataDirSetting(); }
void SetDataDir(const std::filesystem::path& dir) { DataDirSetting() = dir; }

namespace {
std::string& DataFolderName() {
  static std::string name;
  return name;
}
}  // namespace

void SetDataFolderName(const std::string& name) {
  // A slash would turn the name into several path components and move the data folder elsewhere.
  VT_ASSERT(!name.empty() && name.find('/') == std::string::npos, "a data folder name is one path component");
  DataFolderName() = name;
}

std::string ProgramName() {
  const std::filesystem::path exe = ProgramPath();
  // The fixed name stands in when the executable's path is unknown, so the data folder still gets
  // a name.
  return exe.filename().empty() ? std::string("program") : exe.filename().string();
}

std::filesystem::path ProgramDir() { return ProgramPath().parent_path(); }

std::filesystem::path DefaultDataDir() {
  const std::string name = DataFolderName().empty() ? ProgramName() : DataFolderName();
  // A variable that is set but empty counts as unset, here and for HOME below, which falls back to
  // the working folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / name;
}

}  // namespace vt
