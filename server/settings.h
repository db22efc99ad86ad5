#pragma once
// Everything an operator can set, from the command line.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/calendar.h"

namespace vt::server {

/// A token bucket: `perSecond` refill, up to `burst` requests at once. 0 per second disables it.
struct RateSetting {
  double perSecond = 0;
  double burst = 0;
  bool Enabled() const { return perSecond > 0; }
};

struct Settings {
  std::string listenHost = "127.0.0.1";
  int listenPort = 8080;
  std::filesystem::path dataDir;
  std::string database;  ///< "sqlite:PATH" or "postgresql://..."; default: sqlite in dataDir
  int databasePool = 32;
  bool sqliteFullSync = false;
  int threads = 64;
  int keepAliveRequests = 1000;
  int keepAliveSeconds = 5;
  /// A request must arrive whole (line, headers and body) within this time from its first wait;
  /// a client that sends it slower is cut off.
  std::chrono::milliseconds requestDeadline{10000};
  /// Connections one client address may hold open at once; 0 is no limit. Not applied behind a
  /// trusted proxy, whose connections all come from its own address.
  int connectionsPerAddress = 16;
  /// On stop, requests still arriving get this long before their connections are closed.
  std::chrono::milliseconds shutdownGrace{2000};
  size_t maxBody = 4096;
  /// Scheme and host the game reaches us by ("http://play.example.org"); avatar addresses in
  /// board rows begin with it. Empty: taken from each request's Host header.
  std::string publicUrl;
  std::filesystem::path package;
  bool packageGiven = false;
  std::optional<int64_t> packageVersion;
  std::filesystem::path avatarDir;
  std::filesystem::path dailyPool;
  std::filesystem::path storeLinks;
  WeekStart weekStart;
  RateSetting perAddress{20, 60};
  RateSetting perDevice{2, 20};
  bool trustForwardedFor = false;
  std::string accessLog = "-";  ///< a file, "-" for standard output, or "off"
  bool checkConfig = false;
  bool help = false;
};

/// Reads the command line; `programDir` (where the binary lives) and `environment` lookups give
/// the defaults. Returns the problems found; the settings are usable only when there are none.
std::vector<std::string> ParseSettings(const std::vector<std::string>& args, const std::filesystem::path& programDir,
                                       Settings& settings);

std::string SettingsUsage();

}  // namespace vt::server
