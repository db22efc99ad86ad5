// player_data: reads and writes a player's saved values the way the game does, for support,
// tests and the screenshots of docs/. It touches only the keys it is given: no day stamp, no
// invite cap, nothing else of the game's start-up load.

#include "core/game_identity.h"
#include "core/save_load_data.h"
#include "core/saved_keys.h"
#include "engine/base/paths.h"
#include "engine/device/device.h"
#include "engine/store/preferences.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Sets and prints single saved values from the command line. The whole line is parsed first into a
// list of writes and a list of keys to read, and each write is checked as it is parsed, so a bad
// one ends the run before the store is opened. Then come the folder, the device identifier, the
// store and the device key, and after them the writes and the reads. The kind of key (plain
// integer, plain text or guarded) picks the path in checking, writing and reading, so the three
// must agree.
constexpr const char* kHelp =
    "usage: player_data [--data-dir DIR] [--device-id ID] [--get KEY]... [--set KEY=VALUE]...\n"
    "                   [--set KEY --from FILE]...\n"
    "\n"
    "Reads and writes saved values as the game does. Guarded values are checked and written\n"
    "with their check copy under the key of the device; the keys the game keeps as plain\n"
    "integers (SaveVersionCode, ShowDownBoat, SaveTotalUseGame, SaveBootGame and the time stamps\n"
    "GetKeyYear ... GetSkisSecond) are read and written as integers, the plain text keys\n"
    "(AssetVersion, server) as text.\n"
    "\n"
    "  --data-dir DIR        the game's data folder (default: the one the game uses)\n"
    "  --device-id ID        the device identifier whose key guards the values (default: this\n"
    "                        device's)\n"
    "  --get KEY             prints KEY=VALUE; an empty value is missing or fails its check\n"
    "  --set KEY=VALUE       writes VALUE under KEY\n"
    "  --set KEY --from FILE writes the contents of FILE (one trailing newline dropped), for\n"
    "                        values too long for a command line such as mission records\n"
    "\n"
    "Writes happen in the order given, then the reads. A guarded value may only hold digits,\n"
    "Latin letters and ; - . , /; a plain integer key takes a decimal integer. A bad value is\n"
    "refused before anything is written.\n"
    "\n"
    "Nothing else is written: a folder the game has never started in has no data version, and\n"
    "the game's first start there clears the terrain resume point unless SaveVersionCode is\n"
    "set as well (to the game's data version, %d).\n";

// The help text is itself the printf format and its %d takes the data version, so a literal
// percent sign added to it must be doubled. Code 0 prints to stdout, any other to stderr.
int Usage(int code) {
  std::fprintf(code ? stderr : stdout, kHelp, vt::FixedConfig{}.versionCode);
  return code;
}

// Tests each byte on its own as a one-character string against the symbol table; one byte outside
// the table refuses the whole value. An empty value passes.
bool Storable(const std::string& value) {
  const auto& symbols = vt::SaveLoadData::banKyTu();
  return std::all_of(value.begin(), value.end(), [&](char c) {
    return std::find(symbols.begin(), symbols.end(), std::string(1, c)) != symbols.end();
  });
}


// Succeeds only if the whole text is one int: "12a" stops before the a, "+5" and " 5" do not
// start, and a number too large for int gives an error code. out may change even on failure, as
// with "12a".
bool ParseInteger(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Drops one line end, LF or CR LF: "12\r\n" becomes "12", while "12\n\n" keeps its first
  // newline. LF has to go first, since CR stands before it.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return !in.bad();
}

// One --set request, held until the whole command line has been accepted. Requests are carried out
// in list order, so the last one for a key wins.
struct Write {
  std::string key, value;
};

// Refuses what the store could not hold, before anything is written.
bool Check(const Write& w) {
  if (vt::IsPlainIntegerKey(w.key)) {
    int unused;
    if (ParseInteger(w.value, unused)) return true;
    std::fprintf(stderr, "player_data: %s holds an integer, \"%s\" is not one\n", w.key.c_str(), w.value.c_str());
    return false;
  }
  if (vt::IsPlainTextKey(w.key) || Storable(w.value)) return true;
  std::fprintf(stderr, "player_data: \"%s\" holds a symbol a saved value cannot hold\n", w.value.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, deviceId;
  std::vector<std::string> gets;
  std::vector<Write> sets;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value but stands last matches no branch below and is reported as
    // incomplete by the final one.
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
      if (eq == 0 || kv.empty()) {
        std::fprintf(stderr, "player_data: --set wants KEY=VALUE or KEY --from FILE, got \"%s\"\n", kv.c_str());
        return 2;
      }
      // Only the first = splits, so server=a=b stores a=b under server. KEY= gives an empty value,
      // which an integer key refuses.
      if (eq != std::string::npos) {
        sets.push_back({kv.substr(0, eq), kv.substr(eq + 1)});
      } else if (i + 2 < argc && std::string(argv[i + 1]) == "--from") {
        Write w{kv, ""};
        if (!ReadFile(argv[i + 2], w.value)) {
          std::fprintf(stderr, "player_data: cannot read \"%s\"\n", argv[i + 2]);
          return 2;
        }
        sets.push_back(std::move(w));
        i += 2;
      } else {
        std::fprintf(stderr, "player_data: --set %s wants =VALUE or --from FILE\n", kv.c_str());
        return 2;
      }
      if (!Check(sets.back())) return 2;
    } else {
      std::fprintf(stderr, "player_data: unknown or incomplete option \"%s\"\n", a.c_str());
      return Usage(2);
    }
  }

  // The game's data folder and device key, as the game finds them.
  vt::ApplyGameIdentity();
  const std::filesystem::path dir = dataDir.empty() ? vt::DefaultDataDir() : std::filesystem::path(dataDir);
  vt::SetDataDir(dir);
  vt::device::SetDataDir(dir);
  // Has to come before UseDeviceKey below, so that the guard key is the one of the given
  // identifier.
  if (!deviceId.empty()) vt::device::SetUniqueIdentifierOverride(deviceId);
  vt::Preferences& store = vt::SaveLoadData::Store();
  std::string error;
  if (!store.Open(dir, &error)) {
    std::fprintf(stderr, "player_data: %s\n", error.c_str());
    return 1;
  }
  vt::SaveLoadData::UseDeviceKey();

  for (const Write& w : sets) {
    if (vt::IsPlainIntegerKey(w.key)) {
      int value = 0;
      ParseInteger(w.value, value);
      store.SetInt(w.key, value);
      // Saved after each value, so if a later write fails the earlier ones stay in the store.
      if (!store.Save()) {
        std::fprintf(stderr, "player_data: could not write %s\n", w.key.c_str());
        return 1;
      }
    } else if (vt::IsPlainTextKey(w.key)) {
      store.SetString(w.key, w.value);
      if (!store.Save()) {
        std::fprintf(stderr, "player_data: could not write %s\n", w.key.c_str());
        return 1;
      }
    } else {
      vt::SaveLoadData::SaveData(w.key, w.value, true);
    }
  }
  // Reads run after the writes, so --get shows the new value even if it stood before --set on the
  // command line.
  for (const std::string& key : gets) {
    // A missing integer key prints nothing after the =, which tells it apart from a stored 0.
    const std::string value =
        vt::IsPlainIntegerKey(key) ? (store.HasKey(key) ? std::to_string(store.GetInt(key)) : std::string())
        : vt::IsPlainTextKey(key)  ? store.GetString(key, "")
                                   : vt::SaveLoadData::LoadData(key, true);
    std::printf("%s=%s\n", key.c_str(), value.c_str());
  }
  return 0;
}
