/*
 * Copies parsed board rows into ModulesData, as the weekly leader or as the run's rivals. The
 * rival lists are parallel, so they are cleared and filled together.
 */
#include "online/week_leaders.h"

#include <algorithm>
#include <cstdint>

namespace vt {

namespace {
constexpr std::size_t kLeaderPlaces = 3;
}  // namespace

std::string ApplyLeaders(const std::vector<BoardRow>& rows, ModulesData& m) {
  if (rows.size() >= 2) {
    // Row scores can exceed an int: 3000000000 is stored as 2147483647.
    m.scoreTop = static_cast<int>(std::min<long long>(rows[0].score, INT32_MAX));
    m.linkIconTop = rows[0].avatar;
    m.codeCountryTop = rows[0].country;
  }
  std::string list;
  // Two rows with records a and b give "a,b,-1".
  for (std::size_t i = 0; i < kLeaderPlaces; ++i) {
    if (i > 0) list += ',';
    list += i < rows.size() ? rows[i].record : "-1";
  }
  return list;
}

void FillRivals(const std::vector<BoardRow>& rows, ModulesData& m) {
  ClearRivals(m);
  for (const BoardRow& row : rows) {
    // Compared as double, since a float could round the row's score; an equal score stays in.
    if (static_cast<double>(row.score) < static_cast<double>(m.totalScore)) continue;
    m.fbNameEnemy.push_back(row.name);
    m.fbHighScore.push_back(static_cast<float>(row.score));
    m.fbAvatarEnemy.push_back(row.avatar);
  }
}

std::size_t RivalCount(const ModulesData& m) {
  return std::min({m.fbNameEnemy.size(), m.fbHighScore.size(), m.fbAvatarEnemy.size()});
}

void ClearRivals(ModulesData& m) {
  m.fbNameEnemy.clear();
  m.fbHighScore.clear();
  m.fbAvatarEnemy.clear();
}

}  // namespace vt
