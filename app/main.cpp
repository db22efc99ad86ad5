// velvetrack: the game.

#include "app/command_line.h"
#include "core/modules.h"
#include "core/state_dump.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/device/device.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preferences.h"
#include "engine/time/time.h"
#include "localization/language_tables.h"

#include <cstdio>
#include <fstream>

using namespace vt;

int main(int argc, char** argv) {
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(argc, argv, cl, error)) {
    std::fprintf(stderr, "velvetrack: %s\n", error.c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(CommandLineHelp(), stdout);
    return 0;
  }

  const std::filesystem::path dataDir = cl.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(cl.dataDir);
  device::SetDataDir(dataDir);
  if (!cl.deviceId.empty()) device::SetUniqueIdentifierOverride(cl.deviceId);
  Random::Global().SetSeed(cl.seed);
  if (!cl.server.empty()) Modules.SetServerHost(cl.server);

  if (!Preferences::Instance().Open(dataDir, &error)) std::fprintf(stderr, "velvetrack: %s\n", error.c_str());
  if (!LoadLanguageTables(ContentRoot() / "localization" / "tables", error)) Log("language tables: " + error);
  Modules.LoadDataSave();

  Engine engine;
  engine.scenes().Register("MainGame", [](SceneBuild&) {});
  engine.scenes().LoadSceneNow("MainGame");

  const double frameTime = 1.0 / 60.0;
  long long frames = cl.frames.value_or(-1);
  if (cl.seconds) frames = static_cast<long long>(*cl.seconds / frameTime + 0.5);
  if (frames < 0) frames = cl.headless ? 600 : 600;
  for (long long i = 0; i < frames; ++i) engine.Tick(frameTime);

  if (!cl.dumpState.empty()) {
    std::ofstream out(cl.dumpState);
    out << DumpPlayerState().dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "velvetrack: cannot write %s\n", cl.dumpState.c_str());
      return 1;
    }
  }
  std::printf("velvetrack: %lld frames (%.2f s of game time) in scene %s; %d diamonds, %d keys, best score %.0f\n",
              frames, Time::time, engine.scenes().activeScene().c_str(), Modules.totalCoin, Modules.totalKey,
              Modules.totalScore);
  return 0;
}
