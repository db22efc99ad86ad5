#pragma once
// The leaderboard calendar: weeks of seven days that begin at a configurable weekday and time
// (UTC), and days that begin at the same time of day.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt::server {

struct WeekStart {
  int weekday = 0;      ///< 0 = Monday ... 6 = Sunday
  int minuteOfDay = 0;  ///< minutes after 00:00 UTC
};

/// Reads "Mon 00:00" (any case, any weekday, HH:MM in UTC).
std::optional<WeekStart> ParseWeekStart(std::string_view text);

class Calendar {
 public:
  static constexpr int64_t kDay = 86400;
  static constexpr int64_t kWeek = 7 * kDay;

  explicit Calendar(WeekStart start = {});

  /// Absolute week number, counted from the first week start after the epoch; this is the key
  /// under which weekly scores are stored.
  int64_t WeekIndex(int64_t unixSeconds) const;
  int64_t WeekBegin(int64_t week) const { return anchor_ + week * kWeek; }
  /// Seconds until the current week ends, 1 to 604800.
  int64_t SecondsLeft(int64_t unixSeconds) const;
  /// The week number players see: the ISO week number of the week's middle instant, so that with
  /// the default Monday 00:00 start it is exactly the ISO week.
  int WeekLabel(int64_t week) const;

  int64_t DayIndex(int64_t unixSeconds) const;
  /// "YYYYMMDD", the UTC date on which the day begins.
  std::string DayStamp(int64_t day) const;

 private:
  int64_t anchor_;
};

}  // namespace vt::server
