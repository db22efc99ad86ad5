/*
 * Turns a leaderboard reply into BoardRow values, line by line. A bad number or record identifier
 * drops the whole row, while a bad avatar address or country code merely leaves that field at
 * "Null".
 */
#include "online/board_rows.h"

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "online/reply_text.h"

#include <optional>

namespace vt {

namespace {
// A minimum: columns after the ninth are ignored.
constexpr std::size_t kColumns = 9;
// Scores are whole points; the bound keeps them exact in a float and in every sum the game makes.
constexpr long long kMaxScore = 1'000'000'000'000LL;
// Eight days, 691200 seconds, so a full week fits with a day to spare.
constexpr long long kMaxSecondsLeft = 8 * 24 * 3600;
constexpr int kMaxWeek = 53;
constexpr int kMaxLikes = 1'000'000'000;
constexpr std::size_t kMaxRecordLength = 64;

bool IsRecordId(std::string_view id) {
  if (id.empty() || id.size() > kMaxRecordLength) return false;
  for (const char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

bool IsCountryCode(std::string_view code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

// In "Player;Null;500;120;31;3600;a1b2;4;GB" best is 500, score 120, week 31, 3600 seconds are
// left, the record is a1b2 with 4 likes. With "gb" at the end the row is kept and its country
// stays "Null".
std::optional<BoardRow> ParseRow(std::string_view line) {
  const std::vector<std::string> c = Split(line, ';');
  if (c.size() < kColumns) return std::nullopt;
  const auto best = ParseDecimal(c[2], 0, kMaxScore);
  const auto score = ParseDecimal(c[3], 0, kMaxScore);
  const auto week = ParseDecimal(c[4], 0, kMaxWeek);
  const auto left = ParseDecimal(c[5], 0, kMaxSecondsLeft);
  const auto likes = ParseDecimal(c[7], 0, kMaxLikes);
  if (!best || !score || !week || !left || !likes || !IsRecordId(c[6])) return std::nullopt;
  BoardRow row;
  row.name = PlainName(c[0]);
  if (IsWebAddress(c[1])) row.avatar = c[1];
  row.best = *best;
  row.score = *score;
  // The cast loses nothing, since the week was bounded by kMaxWeek; the same holds for likes and
  // kMaxLikes.
  row.week = static_cast<int>(*week);
  row.secondsLeft = *left;
  row.record = c[6];
  row.likes = static_cast<int>(*likes);
  if (IsCountryCode(c[8])) row.country = c[8];
  return row;
}
}  // namespace

std::vector<BoardRow> ParseBoardRows(std::string_view reply) {
  std::vector<BoardRow> rows;
  int skipped = 0;
  for (const std::string_view line : ReplyLines(reply)) {
    if (auto row = ParseRow(line)) rows.push_back(std::move(*row));
    else ++skipped;
  }
  if (skipped > 0) Log("Leaderboard: " + std::to_string(skipped) + " reply rows were not nine valid columns, skipped");
  return rows;
}

}  // namespace vt
