/*
 * Turns argv into a CommandLine and settles which web service the game talks to. ParseCommandLine
 * walks the arguments once, checks numbers as it meets them and stops at the first bad one.
 * ServerSettingFor gathers the flag, the environment variable and, when both are empty, the stored
 * setting. It hands all three to ChooseServer, which takes the first non-empty one and checks it
 * with IsServerUrl. The small helpers at the top each check or trim one part of a URL.
 */
#include "app/command_line.h"

#include "core/game_identity.h"
#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/strings.h"
#include "engine/store/preferences.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace vt {

namespace {
// The entry of the player's settings store (the preferences in the data folder) naming the
// web service, as text.
constexpr const char* kServerSettingKey = "server";
constexpr const char* kServerVariable = "VT_SERVER";
// Counted over the whole URL, scheme included: 2000 characters pass, 2001 do not.
constexpr std::size_t kMaxServerUrl = 2000;

// An IPv4 address passes here too, being digits and dots. The cast to unsigned char is needed
// because isalnum is undefined for negative values, which a plain char can hold.
bool IsHostName(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  return true;
}

bool IsIpv6Literal(std::string_view host) {
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  for (char c : host.substr(1, host.size() - 2))
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
  return true;
}

// The digits-only test refuses signs and spaces before ParseInt sees them, and the length limit
// keeps the number small. "8080" passes; "0", "65536" and "+80" do not.
bool IsPort(std::string_view port) {
  long long n = 0;
  return !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string_view::npos &&
         ParseInt(port, n) && n >= 1 && n <= 65535;
}

std::string WithoutTrailingSlashes(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}
}  // namespace

bool IsServerUrl(std::string_view url) {
  const std::size_t scheme = StartsWith(url, "https://") ? 8 : StartsWith(url, "http://") ? 7 : 0;
  if (scheme == 0 || url.size() > kMaxServerUrl) return false;
  // Bytes outside ASCII are refused whether char is signed or not: they are negative and fall
  // under the first test, or are 0x80 and up and fall under the second.
  for (char c : url)
    if (c <= ' ' || c >= 0x7F || c == '?' || c == '#' || c == '@' || c == '"' || c == '\\' || c == '<' || c == '>')
      return false;
  const std::string_view rest = url.substr(scheme);
  const std::string_view authority = rest.substr(0, rest.find('/'));
  // The port's colon is the last one, after the closing bracket of an IPv6 address.
  const std::size_t close = authority.rfind(']');
  const std::size_t colon = authority.rfind(':');
  // In "[::1]:8080" the last colon is at 5, after the bracket at 4, so a port follows. In "[::1]"
  // the last colon is at 2, inside the address, so the whole text is the host.
  const bool hasPort = colon != std::string_view::npos && (close == std::string_view::npos || colon > close);
  const std::string_view host = hasPort ? authority.substr(0, colon) : authority;
  if (hasPort && !IsPort(authority.substr(colon + 1))) return false;
  return IsHostName(host) || IsIpv6Literal(host);
}

ServerSetting ChooseServer(const std::string& flag, const std::string& environment, const std::string& stored) {
  const struct {
    const std::string& value;
    const char* source;
  } sources[] = {{flag, "--server"}, {environment, kServerVariable}, {stored, "the \"server\" setting"}};
  const std::string fallback = OnlineState{}.linkHost;
  // The first non-empty source decides, even when its value is bad: a mistyped --server gives the
  // default and does not fall through to the environment or the stored setting. "off" is matched
  // exactly, so "OFF" is treated as a bad URL and logged.
  for (const auto& s : sources) {
    if (s.value.empty()) continue;
    // Callers tell this case by the url being "off"; chosen is false here just as it is for the
    // default.
    if (s.value == kServiceOff) return {kServiceOff, false};
    if (IsServerUrl(s.value)) return {WithoutTrailingSlashes(s.value), true};
    Log(std::string("Server: ") + s.source + " \"" + s.value + "\" is not an http(s) URL, using " + fallback);
    return {fallback, false};
  }
  return {fallback, false};
}

ServerSetting ServerSettingFor(const CommandLine& cl) {
  const char* variable = std::getenv(kServerVariable);
  // getenv gives null for an unset variable, which a std::string must not be built from. A
  // variable set to nothing ends up the same as an unset one.
  const std::string environment = variable ? variable : "";
  std::string stored;
  if (cl.server.empty() && environment.empty()) {
    ApplyGameIdentity();
    const std::filesystem::path dir = cl.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(cl.dataDir);
    // The error_code form of is_directory reports failure as false instead of throwing, so an
    // unreadable path counts as holding no settings. If Open fails, stored stays empty as well and
    // ChooseServer gives the default.
    std::error_code ec;
    // A folder the game has never used holds no settings, and is not made here.
    if (std::filesystem::is_directory(dir, ec)) {
      Preferences settings;
      if (settings.Open(dir)) stored = settings.GetString(kServerSettingKey, "");
    }
  }
  return ChooseServer(cl.server, environment, stored);
}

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
         "  --server URL          the game's web service, whose track package is then fetched at\n"
         "                        start (else $VT_SERVER, else the \"server\" setting; with none,\n"
         "                        http://127.0.0.1:8080 and the track built into the game;\n"
         "                        \"off\" plays without the web service)\n"
         "  --help                this text\n";
}

// Options are written to `out` as they are read, so after a failure it holds those that came
// before the bad one. An option given twice keeps its last value.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so "--record --demo"
    // records to a file named "--demo". It captures arg by reference for the message, which is why
    // it is made anew for each argument.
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
      // For "540x960" x is 3, and the parts are "540" and "960". The test for npos has to come
      // first, as x + 1 would wrap to 0 without it. The range check makes the casts to int below
      // lossless.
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
      // Parsing goes on after this, so a bad option later on the line still gives an error.
      out.help = true;
    } else if (arg == "--frames") {
      long long n;
      if (!value(v)) return false;
      if (!ParseInt(v, n) || n < 0) {
        error = "--frames takes a whole number of frames, not \"" + v + "\"";
        return false;
      }
      // Zero is kept as a given value: the optional tells "run no frames" from "no limit named".
      out.frames = n;
    } else if (arg == "--seconds") {
      double s;
      if (!value(v)) return false;
      // Written as !(s >= 0) so that NaN, for which every comparison is false, is refused with the
      // negatives. Infinity is refused because RunGame turns the seconds into a whole number of
      // frames.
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
      // Negative numbers were refused above, so the cast keeps the value.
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
