#include "app/command_line.h"

#include "engine/base/strings.h"

#include <cmath>

namespace vt {

const char* CommandLineHelp() {
  return "usage: velvetrack [options]\n"
         "  --headless            no window, GPU or sound card; fixed 1/60 s frames\n"
         "  --offscreen           draw without a window (no X server needed); fixed 1/60 s frames\n"
         "  --screenshot FILE     write a PNG of one frame (with --at-frame N, default 1)\n"
         "  --autoplay            a bot plays, starting a new run after each crash\n"
         "  --demo                the review scene: the reference track, every script, a dialog\n"
         "  --size WxH            window or offscreen size in pixels (default 540x960)\n"
         "  --record FILE         record the input, frame by frame\n"
         "  --input FILE          replay recorded input\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of game time\n"
         "  --seed N              seed of the game's random source (default 1)\n"
         "  --data-dir DIR        keep the player data in DIR (default $XDG_DATA_HOME/velvetrack)\n"
         "  --dump-state FILE     write the player's saved state as JSON at exit\n"
         "  --device-id ID        use ID as the device identifier (tests, several profiles)\n"
         "  --server URL          the game's web service, e.g. http://127.0.0.1:8080\n"
         "  --help                this text\n";
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--offscreen") {
      out.offscreen = true;
    } else if (arg == "--size") {
      if (!value(v)) return false;
      const auto x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"" + v + "\"";
        return false;
      }
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else if (arg == "--demo") {
      out.demo = true;
    } else if (arg == "--autoplay") {
      out.autoplay = true;
    } else if (arg == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (arg == "--at-frame") {
      long long n;
      if (!value(v)) return false;
      if (!ParseInt(v, n) || n < 1) {
        error = "--at-frame takes a frame number from 1, not \"" + v + "\"";
        return false;
      }
      out.atFrame = n;
    } else if (arg == "--record") {
      if (!value(out.record)) return false;
    } else if (arg == "--input") {
      if (!value(out.input)) return false;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--frames") {
      long long n;
      if (!value(v)) return false;
      if (!ParseInt(v, n) || n < 0) {
        error = "--frames takes a whole number of frames, not \"" + v + "\"";
        return false;
      }
      out.frames = n;
    } else if (arg == "--seconds") {
      double s;
      if (!value(v)) return false;
      if (!ParseFloat(v, s) || !(s >= 0) || !std::isfinite(s)) {
        error = "--seconds takes a number of seconds, not \"" + v + "\"";
        return false;
      }
      out.seconds = s;
    } else if (arg == "--seed") {
      long long n;
      if (!value(v)) return false;
      if (!ParseInt(v, n) || n < 0) {
        error = "--seed takes a whole number, not \"" + v + "\"";
        return false;
      }
      out.seed = static_cast<unsigned long long>(n);
    } else if (arg == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (arg == "--dump-state") {
      if (!value(out.dumpState)) return false;
    } else if (arg == "--device-id") {
      if (!value(out.deviceId)) return false;
    } else if (arg == "--server") {
      if (!value(out.server)) return false;
    } else {
      error = "unknown option " + arg + " (see --help)";
      return false;
    }
  }
  return true;
}

}  // namespace vt
