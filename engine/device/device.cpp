/*
 * Answers questions about the machine: a stable identifier, the system language, and the local
 * date and time. Each of the three has an override that wins over the real source until it is
 * cleared. The identifier is derived once and cached, and changing the salt or data folder drops
 * that cache, so both are best set before the first request. The date helpers work on plain
 * calendar fields and know nothing of time zones.
 */
#include "engine/device/device.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/base/sha256.h"
#include "engine/base/strings.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <random>

namespace vt::device {

namespace {
std::string g_idOverride;
std::string g_langOverride;
std::optional<LocalDateTime> g_now;
std::filesystem::path g_dataDir;
std::string g_cachedId;
std::string g_salt;

// A file that can't be opened gives an empty string, which the identifier check then rejects, so
// callers need no separate error path.
std::string ReadFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return Trim(line);
}

// Requires at least 16 hex digits, which filters out empty files and placeholder words.
bool IsHexId(const std::string& s) {
  if (s.size() < 16) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string StoredRandomId() {
  // Without a data folder the path stays empty: nothing is read or written, and the new id lasts
  // only as long as the cache.
  const std::filesystem::path file = g_dataDir.empty() ? std::filesystem::path() : g_dataDir / "device-id";
  if (!file.empty()) {
    std::string stored = ReadFirstLine(file.c_str());
    if (IsHexId(stored)) return stored;
  }
  std::random_device rd;
  std::string id;
  static const char* hex = "0123456789abcdef";
  // Each draw keeps its low four bits and adds one hex digit, so 32 draws make an id of 128 bits
  // that passes the check on the next read.
  for (int i = 0; i < 32; ++i) id += hex[rd() & 15];
  if (!file.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(g_dataDir, ec);
    std::ofstream(file) << id << "\n";
  }
  return id;
}
}  // namespace

std::string UniqueIdentifier() {
  // The override is returned without touching the cache, so clearing it brings the derived id back
  // unchanged.
  if (!g_idOverride.empty()) return g_idOverride;
  if (!g_cachedId.empty()) return g_cachedId;
  std::string machine = ReadFirstLine("/etc/machine-id");
  if (!IsHexId(machine)) machine = ReadFirstLine("/var/lib/dbus/machine-id");
  if (IsHexId(machine)) g_cachedId = IdentifierFromMachineId(machine);
  else g_cachedId = StoredRandomId();
  return g_cachedId;
}

std::string IdentifierFromMachineId(std::string_view machineId) {
  const std::string salt = g_salt.empty() ? ProgramName() + " device " : g_salt;
  // The digest is 64 hex characters long; the first half is kept, which matches the length of the
  // random fallback.
  return Sha256Hex(salt + std::string(machineId)).substr(0, 32);
}

void SetIdentifierSalt(std::string salt) {
  g_salt = std::move(salt);
  g_cachedId.clear();
}

void SetUniqueIdentifierOverride(const std::string& id) { g_idOverride = id; }
void SetDataDir(const std::filesystem::path& dir) {
  g_dataDir = dir;
  // The fallback id may differ in the new folder, so the next request must look again.
  g_cachedId.clear();
}

// Reads leading letters as the language and letters after '_' or '-' as the region: "ru_RU.UTF-8"
// gives "ru" and "RU", stops at the dot and maps to "Russian".
std::string LanguageFromLocale(const std::string& locale) {
  if (locale.empty()) return "Unknown";
  std::string lang, region;
  std::size_t i = 0;
  while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
  if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
    ++i;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
      region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
  }
  // The "C" and "POSIX" locales name no language, and "C.UTF-8" also ends up here because reading
  // stops at the dot.
  if (lang == "c" || lang == "posix") return "English";
  if (lang == "zh") {
    // The search for "Hant" covers forms such as "zh_Hant_TW", where the script takes the place of
    // the region and is read as "HANT".
    if (region == "TW" || region == "HK" || region == "MO" || locale.find("Hant") != std::string::npos)
      return "Chinese (Traditional)";
    return "Chinese (Simplified)";
  }
  // Several codes may share a name: "iw" and "in" are the older codes for Hebrew and Indonesian.
  static const std::map<std::string, std::string> names = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},   {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},   {"nl", "Dutch"},      {"en", "English"},
      {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},  {"fr", "French"},     {"de", "German"},
      {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},   {"hu", "Hungarian"},  {"is", "Icelandic"},
      {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},   {"ko", "Korean"},
      {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"}, {"no", "Norwegian"},
      {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"},    {"sh", "Serbo-Croatian"},
      {"sr", "Serbo-Croatian"}, {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sk", "Slovak"},
      {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},  {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"}};
  auto it = names.find(lang);
  return it == names.end() ? "Unknown" : it->second;
}

std::string SystemLanguage() {
  if (!g_langOverride.empty()) return g_langOverride;
  // The first variable that is set and not empty decides, even if its value maps to "Unknown";
  // later ones are then not consulted.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageFromLocale(v);
  }
  // LANGUAGE may hold a list in order of preference, such as "de:en"; only its first entry is
  // used.
  if (const char* v = std::getenv("LANGUAGE"); v && *v) return LanguageFromLocale(Split(v, ':')[0]);
  return "Unknown";
}

void SetSystemLanguageOverride(const std::string& language) { g_langOverride = language; }

int WeekdayOf(int year, int month, int day) {
  // Zeller-style count from the civil calendar.
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so a leap day falls at the end of the counted
  // year. For 1 March 2024 the sum below is 2515 + 2 + 1 = 2518, which leaves 5, a Friday.
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + t[(month + 11) % 12] + day) % 7;
}

bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second) {
  // The month must be checked before it is used as an index into the table of days.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int maxDay = days[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= maxDay && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

LocalDateTime Now() {
  if (g_now) return *g_now;
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, while its weekday already starts at Sunday = 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

void SetNowOverride(std::optional<LocalDateTime> now) { g_now = now; }

namespace {
// Counts days from 1 January 1970, which gives 0. Years are taken to start in March, so the leap
// day comes last, and are grouped into eras of 400 years with 146097 days each.
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  // Integer division rounds toward zero, so negative years are shifted first to round down: -1
  // belongs to era -1, which keeps the year of the era within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Turns month and day into a day of the March-based year: 1 March gives 0 and 1 January gives
  // 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}
long long SecondsOf(const LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}
}  // namespace

// Each calendar day counts as 86400 seconds, so a clock change between the two times is not
// corrected: 01:30 to 03:30 is always 7200.
long long SecondsBetween(const LocalDateTime& a, const LocalDateTime& b) { return SecondsOf(b) - SecondsOf(a); }

}  // namespace vt::device
