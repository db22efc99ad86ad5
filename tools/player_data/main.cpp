// player_data: reads and writes a player's saved values the way the game does (guarded, with
// the key of the device), for support, tests and the screenshots of docs/.
//
//   player_data [--data-dir DIR] [--device-id ID] [--get KEY]... [--set KEY=VALUE]...
//
// DIR and ID default to what the game uses. Writes happen in the order given, then the reads.
// A value may only hold the symbols a guarded value can hold; anything else is refused before
// anything is written.

#include "core/modules.h"
#include "core/save_load_data.h"
#include "engine/base/paths.h"
#include "engine/device/device.h"
#include "engine/store/preferences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

int Usage(int code) {
  std::fprintf(code ? stderr : stdout,
               "usage: player_data [--data-dir DIR] [--device-id ID] [--get KEY]... [--set KEY=VALUE]...\n");
  return code;
}

bool Storable(const std::string& value) {
  const auto& symbols = vt::SaveLoadData::banKyTu();
  return std::all_of(value.begin(), value.end(), [&](char c) {
    return std::find(symbols.begin(), symbols.end(), std::string(1, c)) != symbols.end();
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, deviceId;
  std::vector<std::string> gets;
  std::vector<std::pair<std::string, std::string>> sets;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--help" || a == "-h") return Usage(0);
    if (a == "--data-dir" && hasValue) {
      dataDir = argv[++i];
    } else if (a == "--device-id" && hasValue) {
      deviceId = argv[++i];
    } else if (a == "--get" && hasValue) {
      gets.emplace_back(argv[++i]);
    } else if (a == "--set" && hasValue) {
      const std::string kv = argv[++i];
      const auto eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "player_data: --set wants KEY=VALUE, got \"%s\"\n", kv.c_str());
        return 2;
      }
      sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
      if (!Storable(sets.back().second)) {
        std::fprintf(stderr, "player_data: \"%s\" holds a symbol a saved value cannot hold\n", sets.back().second.c_str());
        return 2;
      }
    } else {
      std::fprintf(stderr, "player_data: unknown or incomplete option \"%s\"\n", a.c_str());
      return Usage(2);
    }
  }

  const std::filesystem::path dir = dataDir.empty() ? vt::DefaultDataDir() : std::filesystem::path(dataDir);
  vt::SetDataDir(dir);
  vt::device::SetDataDir(dir);
  if (!deviceId.empty()) vt::device::SetUniqueIdentifierOverride(deviceId);
  std::string error;
  if (!vt::Preferences::Instance().Open(dir, &error)) {
    std::fprintf(stderr, "player_data: %s\n", error.c_str());
    return 1;
  }
  // Loading the player data sets the device's key, as the game does at start.
  vt::Modules.LoadDataSave();
  for (const auto& [key, value] : sets) vt::SaveLoadData::SaveData(key, value, true);
  for (const std::string& key : gets) std::printf("%s=%s\n", key.c_str(), vt::SaveLoadData::LoadData(key, true).c_str());
  return 0;
}
