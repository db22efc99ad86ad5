// Writes a character prefab for every rig description, on the body plan every character of the
// game shares (assets/rigs/templates/humanoid.json):
//   assets/rigs/<name>.json  ->  assets/prefabs/characters/<name>.json
//
//   rig_generator [--check] [NAME...]
//
// --check writes nothing and fails when a prefab is missing or differs from what its
// description makes (the tests run the same check).

#include "engine/anim/rig.h"
#include "engine/base/paths.h"
#include "engine/scene/data_loader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Builds each character prefab from its rig description and the shared body plan, and either
// writes it or compares it with the file on disk. The plan is loaded first, and a fault in it ends
// the run. A description that cannot be read is printed and counted, and the loop goes on, so one
// run reports the faults of several rigs. The exit status is 0 only when that count stays at zero.
constexpr const char* kBodyPlan = "rigs/templates/humanoid.json";
}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") check = true;
    else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "usage: rig_generator [--check] [NAME...]\n");
      return 2;
    } else names.push_back(arg);
  }
  const fs::path rigs = vt::AssetPath("rigs");
  const fs::path out = vt::AssetPath("prefabs/characters");
  if (names.empty()) {
    std::error_code ec;
    // Looks only at the folder itself, so the body plan under templates is not taken for a rig. A
    // folder that cannot be opened leaves names empty, which the test below reports.
    for (const auto& e : fs::directory_iterator(rigs, ec))
      if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps the order of work and messages the same from
    // run to run.
    std::sort(names.begin(), names.end());
  }
  if (names.empty()) {
    std::fprintf(stderr, "rig_generator: no rig descriptions in %s\n", rigs.string().c_str());
    return 1;
  }
  std::string error;
  vt::Json templateJson;
  std::vector<std::string> templateErrors;
  if (!vt::ReadJsonFile(vt::AssetPath(kBodyPlan).string(), templateJson, error)) {
    std::fprintf(stderr, "rig_generator: %s\n", error.c_str());
    return 1;
  }
  const auto body = vt::RigTemplate::FromJson(templateJson, kBodyPlan, templateErrors);
  for (const std::string& e : templateErrors) std::fprintf(stderr, "rig_generator: %s\n", e.c_str());
  // Any message about the plan stops the run, even if a body came back, since every prefab is
  // built on it.
  if (!body || !templateErrors.empty()) return 1;
  int failures = 0;
  for (const std::string& name : names) {
    vt::Json json;
    std::string error;
    if (!vt::ReadJsonFile((rigs / (name + ".json")).string(), json, error)) {
      std::fprintf(stderr, "rig_generator: %s\n", error.c_str());
      ++failures;
      continue;
    }
    vt::RigLook look = body->DefaultLook();
    std::vector<std::string> errors;
    if (!body->ReadLook(json, "rigs/" + name + ".json", look, errors)) {
      for (const std::string& e : errors) std::fprintf(stderr, "rig_generator: %s\n", e.c_str());
      ++failures;
      continue;
    }
    // --check compares this exact text with the file, so changing the indent or the final newline
    // makes every existing prefab count as out of date.
    const std::string text = body->BuildPrefab(look).dump(1) + "\n";
    const fs::path target = out / (name + ".json");
    if (check) {
      std::ifstream in(target);
      std::stringstream have;
      have << in.rdbuf();
      // A file that cannot be opened leaves the stream failed and counts the same as one that
      // differs.
      if (!in || have.str() != text) {
        std::fprintf(stderr, "rig_generator: prefabs/characters/%s.json is not up to date\n", name.c_str());
        ++failures;
      }
      continue;
    }
    fs::create_directories(out);
    std::ofstream file(target);
    file << text;
    if (!file) {
      std::fprintf(stderr, "rig_generator: cannot write %s\n", target.string().c_str());
      ++failures;
      continue;
    }
    std::printf("rig_generator: prefabs/characters/%s.json\n", name.c_str());
  }
  return failures == 0 ? 0 : 1;
}
