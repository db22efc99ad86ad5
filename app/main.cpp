// velvetrack: the game.

#include "app/command_line.h"
#include "app/game_app.h"
#include "world/create_pool_terrains.h"

#include <cstdio>

// Returns 2 for a bad command line and 0 after printing the help.
int main(int argc, char** argv) {
  vt::CommandLine cl;
  std::string error;
  if (!vt::ParseCommandLine(argc, argv, cl, error)) {
    std::fprintf(stderr, "velvetrack: %s\n", error.c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(vt::CommandLineHelp(), stdout);
    return 0;
  }
  const vt::ServerSetting server = vt::ServerSettingFor(cl);
  cl.server = server.url;
  // Set before RunGame, so that the flag already holds when the track pool starts loading.
  vt::CreatePoolTerrains::fetchFromChosenServer = server.chosen;
  return vt::RunGame(cl);
}
