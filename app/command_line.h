#pragma once
// The game's command line.

#include <optional>
#include <string>

namespace vt {

struct CommandLine {
  bool headless = false;
  bool offscreen = false;
  bool autoplay = false;
  bool demo = false;
  int width = 540;
  int height = 960;
  std::string screenshot;
  long long atFrame = 1;
  std::string record;
  std::string input;
  bool help = false;
  std::optional<long long> frames;
  std::optional<double> seconds;
  unsigned long long seed = 1;
  std::string dataDir;
  std::string dumpState;
  std::string deviceId;
  std::string server;
};

/// Parses argv; false with a message in `error` on an unknown option or a bad value.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
const char* CommandLineHelp();

}  // namespace vt
