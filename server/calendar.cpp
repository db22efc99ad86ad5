/*
 * Turns Unix seconds into week and day numbers counted from a configurable weekly start, and into
 * the labels shown for them. ParseWeekStart reads the setting, the constructor turns it into
 * anchor_, and the index methods divide the distance from that anchor. Labels go through the two
 * date conversions, which are each other's inverse.
 */
#include "server/calendar.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace vt::server {
namespace {

// 1970-01-05 00:00 UTC, the first Monday after the epoch.
constexpr int64_t kFirstMonday = 4 * Calendar::kDay;

// Rounds down where C++ division rounds toward zero: -1 by 7 gives -1, not 0, so times before the
// anchor fall in week -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct Date {
  int64_t year;
  int month;
  int day;
};

// Days since the epoch to the proleptic Gregorian date (H. Hinnant's civil_from_days).
Date DateFromDays(int64_t z) {
  // Counts from 1 March of year 0, which puts the leap day at the end of a year. Day 0 becomes
  // 719468: era 4, year 369 of it, day 306, hence 1 January 1970.
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int64_t DaysFromDate(int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<WeekStart> ParseWeekStart(std::string_view text) {
  static constexpr std::array<const char*, 7> kNames = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
  if (text.size() != 9 || text[3] != ' ' || text[6] != ':') return std::nullopt;
  std::string name;
  for (char c : text.substr(0, 3)) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  WeekStart start;
  // Marks a name that matches no weekday.
  start.weekday = -1;
  for (int i = 0; i < 7; ++i) {
    if (name == kNames[i]) start.weekday = i;
  }
  auto digit = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0' : -1; };
  const int h1 = digit(4), h2 = digit(5), m1 = digit(7), m2 = digit(8);
  if (start.weekday < 0 || h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0) return std::nullopt;
  const int hours = h1 * 10 + h2, minutes = m1 * 10 + m2;
  if (hours > 23 || minutes > 59) return std::nullopt;
  // "Tue 06:30" gives weekday 1 and minute 390.
  start.minuteOfDay = hours * 60 + minutes;
  return start;
}

Calendar::Calendar(WeekStart start)
    : anchor_(kFirstMonday + start.weekday * kDay + start.minuteOfDay * int64_t{60}) {}

int64_t Calendar::WeekIndex(int64_t unixSeconds) const { return FloorDiv(unixSeconds - anchor_, kWeek); }

// At the exact start of a week this is the full 604800, never 0.
int64_t Calendar::SecondsLeft(int64_t unixSeconds) const {
  return WeekBegin(WeekIndex(unixSeconds) + 1) - unixSeconds;
}

int Calendar::WeekLabel(int64_t week) const {
  const int64_t middleDay = FloorDiv(WeekBegin(week) + kWeek / 2, kDay);
  // The epoch was a Thursday; weekday 0 is Monday.
  const int64_t weekday = ((middleDay + 3) % 7 + 7) % 7;
  // An ISO week belongs to the year of its Thursday. With the default start, week 0 has middle day
  // 7, itself a Thursday, and 7 / 7 + 1 gives label 2.
  const int64_t thursday = middleDay - weekday + 3;
  const int64_t firstOfYear = DaysFromDate(DateFromDays(thursday).year, 1, 1);
  return static_cast<int>((thursday - firstOfYear) / 7 + 1);
}

int64_t Calendar::DayIndex(int64_t unixSeconds) const { return FloorDiv(unixSeconds - anchor_, kDay); }

std::string Calendar::DayStamp(int64_t day) const {
  // Rounding down to whole days drops the start's time of day; day 0 of the default calendar is
  // "19700105".
  const Date d = DateFromDays(FloorDiv(anchor_ + day * kDay, kDay));
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%04lld%02d%02d", static_cast<long long>(d.year), d.month, d.day);
  return buffer;
}

}  // namespace vt::server
