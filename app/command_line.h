#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <string_view>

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

/// The server setting that plays without the web service: nothing is asked of anyone.
inline constexpr const char* kServiceOff = "off";

/// The game's web service.
struct ServerSetting {
  /// Scheme, host, optional port and path, without a trailing "/".
  std::string url;
  /// The player named it (and it was an http(s) URL).
  bool chosen = false;
};

/// Whether text names a web service: http:// or https://, a host (a name, an IPv4 address or
/// an [IPv6] one), an optional port, an optional path; no user, query, fragment or spaces.
bool IsServerUrl(std::string_view url);
/// The first given of --server, $VT_SERVER and the player's "server" setting, in that order
/// (empty means not given). A value that is not an http(s) URL is logged and gives the default,
/// as does none.
ServerSetting ChooseServer(const std::string& flag, const std::string& environment, const std::string& stored);
/// ChooseServer with this process's VT_SERVER and the "server" entry of the settings store in
/// the command line's data folder (read only when the other two are not given).
ServerSetting ServerSettingFor(const CommandLine& cl);

}  // namespace vt
