// velvetrack: the game.

#include "app/command_line.h"
#include "app/game_app.h"

#include <cstdio>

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
  return vt::RunGame(cl);
}
