#include "engine/base/paths.h"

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

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velvetrack";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "velvetrack";
}

}  // namespace vt
