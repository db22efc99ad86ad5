/*
 * Turns command line arguments into a Settings value and a list of problems. ParseSettings looks
 * each option up in one of two tables: flags point straight at a bool, and options with a value
 * map to a small reader that checks the text and stores it. The Parse helpers above it do the
 * range checks and report failure by returning false, which the reader turns into a message. Paths
 * that depend on other settings are held back and filled in after the last argument.
 */
#include "server/settings.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "server/content.h"
#include "server/form.h"

namespace vt::server {
namespace {

// An environment variable that is set but empty counts as unset. With neither variable usable, the
// folder is relative to the directory the server was started in.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velvetrack-server";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "velvetrack-server";
  }
  return "velvetrack-server-data";
}

// The range is checked on the parsed value before it is narrowed, so the cast to int cannot lose
// digits. On failure the caller's value stays as it was.
bool ParseCount(const std::string& text, int min, int max, int& out) {
  const auto value = ParseInteger(text);
  if (!value || *value < min || *value > max) return false;
  out = static_cast<int>(*value);
  return true;
}

bool ParseSeconds(const std::string& text, int min, int max, std::chrono::milliseconds& out) {
  int seconds = 0;
  if (!ParseCount(text, min, max, seconds)) return false;
  out = std::chrono::seconds(seconds);
  return true;
}

// "RATE/BURST" (requests per second, bucket size), or "0" / "off".
bool ParseRate(const std::string& text, RateSetting& out) {
  if (text == "0" || text == "off") {
    // A default RateSetting has 0 per second, so Enabled() is false and RateLimiter lets every
    // request through.
    out = {};
    return true;
  }
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  const auto rate = ParseInteger(text.substr(0, slash));
  const auto burst = ParseInteger(text.substr(slash + 1));
  // Both halves must be whole numbers from 1 to 1000000: "20/60" gives 20 per second and a burst
  // of 60, while "0/60" is refused, since switching off takes a bare 0 or off.
  if (!rate || !burst || *rate < 1 || *burst < 1 || *rate > 1000000 || *burst > 1000000) return false;
  out = {static_cast<double>(*rate), static_cast<double>(*burst)};
  return true;
}

// Splits at the last colon, so an IPv6 host may contain colons itself: "[::1]:8080" gives the host
// "::1", without brackets, and port 8080. An empty host is refused; port 0 is accepted.
bool ParseListen(const std::string& text, std::string& host, int& port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return ParseCount(text.substr(colon + 1), 0, 65535, port);
}

}  // namespace

// The defaults and ranges in this text are written out by hand. A change to the initializers in
// Settings, or to a limit in ParseSettings, has to be repeated here.
std::string SettingsUsage() {
  return R"(usage: velvetrack-server [options]
  --listen HOST:PORT       address to serve on (default 127.0.0.1:8080)
  --data-dir DIR           state folder (default $XDG_DATA_HOME/velvetrack-server)
  --db URI                 sqlite:PATH (default sqlite:DATA-DIR/velvetrack.db) or postgresql://...
  --db-pool N              PostgreSQL connections (default 32)
  --sqlite-sync MODE       normal (survives crashes, the default) or full (also power loss)
  --threads N              request threads, given whole requests only (default 64)
  --keep-alive N/SECONDS   requests per connection and idle seconds (default 1000/5)
  --max-body BYTES         largest request body (default 4096)
  --request-deadline SEC   seconds a request has to arrive whole (default 10)
  --address-connections N  open connections per client address (default 16, 0 = no limit)
  --shutdown-grace SEC     seconds requests still arriving get on stop (default 2)
  --public-url URL         scheme and host the game uses, for avatar addresses (default: Host header)
  --package FILE           track package (default DATA-DIR/terrainsdata)
  --package-version N      its version (default: derived from its content)
  --avatars DIR            avatar pictures NNN.jpg (default: next to the program)
  --daily-pool FILE        mission and challenge pool (default: next to the program)
  --store-links FILE       store link table (default: next to the program)
  --week-start "DAY HH:MM" when weeks (and days) begin, UTC (default "Mon 00:00")
  --rate-address R/B       requests per second and burst per client address (default 20/60, 0 = off)
  --rate-device R/B        the same per device (default 2/20, 0 = off)
  --trust-forwarded-for    take the client address from X-Forwarded-For (behind a proxy)
  --access-log FILE        access log file, - for standard output (default), off for none
  --check-config           check the settings and files, then exit
  --help                   this text
)";
}

// Goes through all arguments and collects problems instead of stopping at the first, so one run
// can report several. A reader may already have stored part of a refused value, which is why the
// settings count only when the list is empty.
std::vector<std::string> ParseSettings(const std::vector<std::string>& args, const std::filesystem::path& programDir,
                                       Settings& s) {
  std::vector<std::string> problems;
  // Kept apart from the settings until the loop is done, so that --data-dir works the same before
  // or after the options whose defaults build on it.
  std::optional<std::filesystem::path> dataDir, avatars, pool, links, package;
  const auto fail = [&](const std::string& option, const std::string& why) {
    problems.push_back(option + ": " + why);
  };

  using Reader = std::function<void(const std::string& option, const std::string& value)>;
  // The readers hold references to this function's locals and to the settings, so the table must
  // not outlive the call.
  const std::map<std::string, Reader> withValue = {
      {"--listen",
       [&](auto& o, auto& v) {
         if (!ParseListen(v, s.listenHost, s.listenPort)) fail(o, "expected HOST:PORT");
       }},
      {"--data-dir", [&](auto&, auto& v) { dataDir = v; }},
      {"--db", [&](auto&, auto& v) { s.database = v; }},
      {"--db-pool",
       [&](auto& o, auto& v) {
         if (!ParseCount(v, 1, 1000, s.databasePool)) fail(o, "expected 1 to 1000");
       }},
      {"--sqlite-sync",
       [&](auto& o, auto& v) {
         if (v != "normal" && v != "full") fail(o, "expected normal or full");
         s.sqliteFullSync = v == "full";
       }},
      {"--threads",
       [&](auto& o, auto& v) {
         if (!ParseCount(v, 1, 4096, s.threads)) fail(o, "expected 1 to 4096");
       }},
      {"--keep-alive",
       [&](auto& o, auto& v) {
         const size_t slash = v.find('/');
         if (slash == std::string::npos || !ParseCount(v.substr(0, slash), 1, 1000000, s.keepAliveRequests) ||
             !ParseCount(v.substr(slash + 1), 1, 3600, s.keepAliveSeconds)) {
           fail(o, "expected REQUESTS/SECONDS");
         }
       }},
      {"--request-deadline",
       [&](auto& o, auto& v) {
         if (!ParseSeconds(v, 1, 3600, s.requestDeadline)) fail(o, "expected 1 to 3600");
       }},
      {"--address-connections",
       [&](auto& o, auto& v) {
         if (!ParseCount(v, 0, 100000, s.connectionsPerAddress)) fail(o, "expected 0 to 100000");
       }},
      {"--shutdown-grace",
       [&](auto& o, auto& v) {
         if (!ParseSeconds(v, 0, 600, s.shutdownGrace)) fail(o, "expected 0 to 600");
       }},
      {"--max-body",
       [&](auto& o, auto& v) {
         int bytes = 0;
         if (!ParseCount(v, 256, 1 << 20, bytes)) fail(o, "expected 256 to 1048576");
         s.maxBody = static_cast<size_t>(bytes);
       }},
      {"--public-url",
       [&](auto& o, auto& v) {
         // Trailing slashes are dropped because kAvatarPath begins with one of its own.
         std::string url = v;
         while (!url.empty() && url.back() == '/') url.pop_back();
         // The length of the scheme prefix, 8 or 7, or 0 when the text starts with neither. The
         // rest must then pass as a plain Host value.
         const size_t scheme = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
         if (scheme == 0 || !IsHostHeader(url.substr(scheme))) fail(o, "expected http(s)://HOST[:PORT] without a path");
         s.publicUrl = url;
       }},
      {"--package", [&](auto&, auto& v) { package = v; }},
      {"--package-version",
       [&](auto& o, auto& v) {
         // Read directly and not through ParseCount, because the upper limit of 4294967295 does
         // not fit an int.
         const auto version = ParseInteger(v);
         if (!version || *version < 0 || *version > kMaxPackageVersion) fail(o, "expected 0 to 4294967295");
         else s.packageVersion = *version;
       }},
      {"--avatars", [&](auto&, auto& v) { avatars = v; }},
      {"--daily-pool", [&](auto&, auto& v) { pool = v; }},
      {"--store-links", [&](auto&, auto& v) { links = v; }},
      {"--week-start",
       [&](auto& o, auto& v) {
         if (auto start = ParseWeekStart(v)) {
           s.weekStart = *start;
         } else {
           fail(o, "expected \"DAY HH:MM\", for example \"Mon 00:00\"");
         }
       }},
      {"--rate-address",
       [&](auto& o, auto& v) {
         if (!ParseRate(v, s.perAddress)) fail(o, "expected RATE/BURST or 0");
       }},
      {"--rate-device",
       [&](auto& o, auto& v) {
         if (!ParseRate(v, s.perDevice)) fail(o, "expected RATE/BURST or 0");
       }},
      {"--access-log", [&](auto&, auto& v) { s.accessLog = v; }},
  };
  const std::map<std::string, bool*> flags = {
      {"--trust-forwarded-for", &s.trustForwardedFor},
      {"--check-config", &s.checkConfig},
      {"--help", &s.help},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i], value;
    bool hasValue = false;
    // Accepts "--name=value" as well as "--name value". The cut is at the first equals sign, so
    // later ones stay in the value: "--db=sqlite:a=b" gives "sqlite:a=b".
    if (const size_t eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = option.substr(eq + 1);
      option = option.substr(0, eq);
      hasValue = true;
    }
    // A flag written with a value, such as "--help=1", matches neither table and ends up as an
    // unknown option.
    if (auto flag = flags.find(option); flag != flags.end() && !hasValue) {
      *flag->second = true;
    } else if (auto reader = withValue.find(option); reader != withValue.end()) {
      if (!hasValue) {
        if (i + 1 == args.size()) {
          fail(option, "needs a value");
          break;
        }
        // The next argument is taken as the value whatever it looks like, which lets "--access-log
        // -" work. Advancing i keeps it from being read as an option too.
        value = args[++i];
      }
      reader->second(option, value);
    } else {
      // Reports the argument as typed, including anything after an equals sign.
      problems.push_back("unknown option " + args[i]);
    }
  }

  // Must come first: the default database and package paths below are built from it.
  s.dataDir = dataDir.value_or(DefaultDataDir());
  if (s.database.empty()) s.database = "sqlite:" + (s.dataDir / "velvetrack.db").string();
  // Recorded here because once the default is filled in, the path no longer shows whether the
  // operator chose it.
  s.packageGiven = package.has_value();
  s.package = package.value_or(s.dataDir / "terrainsdata");
  // These three defaults sit beside the program, not in the data folder, so moving the data folder
  // leaves them in place.
  s.avatarDir = avatars.value_or(programDir / "avatars");
  s.dailyPool = pool.value_or(programDir / "daily_pool.json");
  s.storeLinks = links.value_or(programDir / "store_links.json");
  return problems;
}

}  // namespace vt::server
