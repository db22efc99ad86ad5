// Builds the versioned package of track pieces from assets/chunks (or another folder):
//   package_builder [--chunks DIR] --out FILE
// Every template must load without errors and keep the track's template rules (the checks of
// validate_content); the package is written atomically (a temporary file, then renamed).

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/scene/engine.h"
#include "tools/validate_content/content_checks.h"
#include "world/terrain_package.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  std::filesystem::path chunks = vt::AssetPath("chunks");
  std::filesystem::path out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--chunks" && i + 1 < argc) chunks = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else {
      std::fprintf(stderr, "usage: package_builder [--chunks DIR] --out FILE\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "package_builder: --out FILE is required\n");
    return 2;
  }
  {
    // The checks' own log lines would repeat the problems printed here.
    vt::LogSink previous = vt::SetLogSink([](std::string_view) {});
    vt::Engine engine;
    vt::PrepareContentChecks();
    const std::vector<std::string> problems = vt::CheckChunkFolder(chunks);
    vt::SetLogSink(std::move(previous));
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
      std::fprintf(stderr, "package_builder: %zu problems, nothing written\n", problems.size());
      return 1;
    }
  }
  std::string error;
  auto package = vt::TerrainPackage::FromFolder(chunks, error);
  if (!package) {
    std::fprintf(stderr, "package_builder: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  const std::filesystem::path temp = out.string() + ".part";
  {
    std::ofstream f(temp, std::ios::binary);
    f << package->Serialize();
    if (!f) {
      std::fprintf(stderr, "package_builder: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  std::filesystem::rename(temp, out, ec);
  if (ec) {
    std::fprintf(stderr, "package_builder: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("package_builder: %zu templates, version %d -> %s\n", package->names.size(), package->version,
              out.c_str());
  return 0;
}
