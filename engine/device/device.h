#pragma once
// Facts about the device the game runs on.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vt::device {

/// A stable identifier of this installation's machine: 32 lower-case hex characters derived
/// from the machine id (hashed, so the machine id itself never leaves the process). Without a
/// machine id, a random one is made once and kept in the data folder.
std::string UniqueIdentifier();
/// The identifier derived from `machineId`: the first 32 hex characters of
/// SHA-256(salt + machineId).
std::string IdentifierFromMachineId(std::string_view machineId);
/// The game's own text hashed in front of the machine id, so that two programs on one machine
/// get different identifiers. It must never change once players have saved data: whatever the
/// game derives from the identifier (a store key) would change with it. Unset, it is the
/// program's file name and " device ".
void SetIdentifierSalt(std::string salt);
/// Fixes the identifier (the --device-id option and tests); empty restores the derived one.
void SetUniqueIdentifierOverride(const std::string& id);
/// Where the fallback identifier is kept.
void SetDataDir(const std::filesystem::path& dir);

/// The system language by its English name, as the game's language table names them
/// ("English", "Russian", "Chinese (Simplified)", ... or "Unknown"), from the locale
/// variables LC_ALL, LC_MESSAGES, LANG and LANGUAGE.
std::string SystemLanguage();
/// Maps a locale such as "ru_RU.UTF-8" or "zh_TW" to a language name.
std::string LanguageFromLocale(const std::string& locale);
void SetSystemLanguageOverride(const std::string& language);

struct LocalDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int weekday = 6;  // 0 Sunday .. 6 Saturday
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};
/// The local date and time (or the override).
LocalDateTime Now();
void SetNowOverride(std::optional<LocalDateTime> now);
bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second);
/// Seconds from a to b (b later gives a positive number), in local time.
long long SecondsBetween(const LocalDateTime& a, const LocalDateTime& b);
/// Day of the week of a date (0 Sunday).
int WeekdayOf(int year, int month, int day);

}  // namespace vt::device
