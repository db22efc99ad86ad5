#pragma once
// Rows of the leaderboard replies: one row per line, nine ";"-separated columns. A reply is
// checked as a whole before anything reads it; a row that does not hold nine columns with
// numbers where numbers belong is left out.

#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct BoardRow {
  /// Drawn as plain text (PlainName).
  std::string name;
  /// Picture address; "Null" when the row has none or it is not a web address.
  std::string avatar = "Null";
  /// All-time best score.
  long long best = 0;
  /// The score the board is ordered by (weekly or dogecoin).
  long long score = 0;
  int week = 0;
  /// Seconds left in the current week.
  long long secondsLeft = 0;
  /// Record identifier: the like target and the weekly leader identifier; never empty.
  std::string record;
  int likes = 0;
  /// Two letters, or "Null".
  std::string country = "Null";
};

/// The rows of a board reply in reply order; "null" and "" give none.
std::vector<BoardRow> ParseBoardRows(std::string_view reply);

}  // namespace vt
