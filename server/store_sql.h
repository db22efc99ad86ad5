#pragma once
// SQL shared by both back ends. Parameters are written ?1, ?2 ...; the PostgreSQL back end
// rewrites them as $1, $2 ... Only the score upserts differ between the two and live with
// their back end.

#include <functional>
#include <string>
#include <string_view>

namespace vt::server::sql {

enum class Dialect { Sqlite, Postgres };

/// Brings the schema up to date, inside the caller's transaction: `exec` runs a statement,
/// `storedVersion` reads the version the database is at (0 for an empty one). Throws StoreError
/// for a database newer than this server.
void Migrate(Dialect dialect, const std::function<void(const std::string&)>& exec,
             const std::function<int()>& storedVersion);

/// The version Migrate() brings a database to.
int SchemaVersion();

/// The statement in the parameter syntax of `dialect`.
std::string For(Dialect dialect, std::string_view statement);

inline constexpr std::string_view kWorldBoard = R"sql(
SELECT p.name, p.avatar, p.best, w.score, p.record, p.likes, p.country
FROM week_scores w JOIN players p ON p.id = w.player
WHERE w.week = ?1 AND w.score > 0
ORDER BY w.score DESC, w.score_at, w.player LIMIT ?2)sql";

inline constexpr std::string_view kCountryBoard = R"sql(
SELECT p.name, p.avatar, p.best, w.score, p.record, p.likes, p.country
FROM week_scores w JOIN players p ON p.id = w.player
WHERE w.week = ?1 AND w.country = ?3 AND w.score > 0
ORDER BY w.score DESC, w.score_at, w.player LIMIT ?2)sql";

inline constexpr std::string_view kDogeBoard = R"sql(
SELECT p.name, p.avatar, p.best, w.doge, p.record, p.likes, p.country
FROM week_scores w JOIN players p ON p.id = w.player
WHERE w.week = ?1 AND w.doge > 0
ORDER BY w.doge DESC, w.doge_at, w.player LIMIT ?2)sql";

inline constexpr std::string_view kBand = R"sql(
SELECT name, avatar, best, best, record, likes, country FROM players
WHERE best >= ?1 AND best < ?2
ORDER BY best DESC, best_at, id LIMIT ?3)sql";

inline constexpr std::string_view kLikeAdd =
    "UPDATE players SET likes = CASE WHEN likes < 2147483647 THEN likes + 1 ELSE likes END WHERE record = ?1";
inline constexpr std::string_view kLikeRemove =
    "UPDATE players SET likes = CASE WHEN likes > 0 THEN likes - 1 ELSE 0 END WHERE record = ?1";

inline constexpr std::string_view kWeekLeaders = R"sql(
SELECT player FROM week_scores WHERE week = ?1 AND score > 0
ORDER BY score DESC, score_at, player LIMIT 3)sql";

inline constexpr std::string_view kInsertReward = R"sql(
INSERT INTO weekly_rewards (week, first, second, third, paid1, paid2, paid3, frozen_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (week) DO NOTHING)sql";

inline constexpr std::string_view kReadReward = R"sql(
SELECT (SELECT record FROM players WHERE id = r.first), (SELECT record FROM players WHERE id = r.second),
       (SELECT record FROM players WHERE id = r.third), r.paid1, r.paid2, r.paid3
FROM weekly_rewards r WHERE r.week = ?1)sql";

// A flag only goes from unpaid to paid: a report that lists a paid place as unpaid was sent
// before that place was paid and leaves it paid. Every row of the week counts as changed.
inline constexpr std::string_view kMarkPaid = R"sql(
UPDATE weekly_rewards SET paid1 = CASE WHEN ?2 = 1 THEN 1 ELSE paid1 END,
  paid2 = CASE WHEN ?3 = 1 THEN 1 ELSE paid2 END, paid3 = CASE WHEN ?4 = 1 THEN 1 ELSE paid3 END
WHERE week = ?1)sql";

inline constexpr std::string_view kFindRecord = "SELECT record FROM players WHERE device = ?1";

/// Dump() lists these in order; each names its column count.
struct DumpTable {
  const char* title;
  std::string_view query;
  int columns;
};
inline constexpr DumpTable kDumpTables[] = {
    {"players", "SELECT id, device, record, name, avatar, country, best, best_at, likes FROM players ORDER BY id", 9},
    {"week_scores", "SELECT week, player, country, score, score_at, doge, doge_at FROM week_scores ORDER BY week, player", 7},
    {"weekly_rewards", "SELECT week, first, second, third, paid1, paid2, paid3 FROM weekly_rewards ORDER BY week", 7},
};

}  // namespace vt::server::sql
