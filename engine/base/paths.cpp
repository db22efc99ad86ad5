#include "engine/base/paths.h"

#include "engine/base/log.h"

#include <cstdlib>

#ifndef VT_DEFAULT_CONTENT_ROOT
#define VT_DEFAULT_CONTENT_ROOT "."
#endif

namespace vt {

namespace {
std::filesystem::path& Root() {
  static std::filesystem::path root = [] {
    if (const char* env = std::getenv("VT_CONTENT_DIR"); env && *env) return std::filesystem::path(env);
    return std::filesystem::path(VT_DEFAULT_CONTENT_ROOT);
  }();
  return root;
}
}  // namespace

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
  VT_ASSERT(!name.empty() && name.find('/') == std::string::npos, "a data folder name is one path component");
  DataFolderName() = name;
}

std::string ProgramName() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec || exe.filename().empty() ? std::string("program") : exe.filename().string();
}

std::filesystem::path DefaultDataDir() {
  const std::string name = DataFolderName().empty() ? ProgramName() : DataFolderName();
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / name;
}

}  // namespace vt
