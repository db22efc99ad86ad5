/*
 * Builds the database schema and fits shared SQL to either back end. Migrate() works only through
 * the two callbacks it is given: it reads the stored version, runs the steps above it and records
 * the new version. It opens no transaction, so the caller must provide one to keep a failed
 * migration from leaving half a schema.
 */
#include "server/store_sql.h"

#include "server/store.h"

namespace vt::server::sql {
namespace {

// Version 1. Boards read one week through a partial index each, ordered the way the reply is, so
// that a board read touches only the rows it returns.
constexpr std::string_view kSchemaV1 = R"sql(
CREATE TABLE players (
  id {ID},
  device TEXT NOT NULL UNIQUE,
  record TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  avatar TEXT NOT NULL,
  country TEXT NOT NULL,
  best BIGINT NOT NULL,
  best_at BIGINT NOT NULL,
  likes BIGINT NOT NULL DEFAULT 0 CHECK (likes >= 0),
  created_at BIGINT NOT NULL
);
CREATE INDEX players_by_best ON players (best DESC, best_at, id);
CREATE TABLE week_scores (
  week BIGINT NOT NULL,
  player BIGINT NOT NULL REFERENCES players (id),
  country TEXT NOT NULL,
  score BIGINT NOT NULL,
  score_at BIGINT NOT NULL,
  doge BIGINT NOT NULL,
  doge_at BIGINT NOT NULL,
  PRIMARY KEY (week, player)
){WITHOUT_ROWID};
CREATE INDEX week_scores_by_score ON week_scores (week, score DESC, score_at, player) WHERE score > 0;
CREATE INDEX week_scores_by_country ON week_scores (week, country, score DESC, score_at, player) WHERE score > 0;
CREATE INDEX week_scores_by_doge ON week_scores (week, doge DESC, doge_at, player) WHERE doge > 0;
CREATE TABLE weekly_rewards (
  week BIGINT PRIMARY KEY,
  first BIGINT REFERENCES players (id),
  second BIGINT REFERENCES players (id),
  third BIGINT REFERENCES players (id),
  paid1 INTEGER NOT NULL,
  paid2 INTEGER NOT NULL,
  paid3 INTEGER NOT NULL,
  frozen_at BIGINT NOT NULL
);
)sql";

// The search resumes behind the inserted text, so a replacement containing `from` is not replaced
// again. `from` must not be empty, or the loop would not end.
void Replace(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string SchemaV1(Dialect dialect) {
  std::string schema(kSchemaV1);
  // SQLite makes "INTEGER PRIMARY KEY" the row id itself, spelled exactly so.
  Replace(schema, "{ID}",
          dialect == Dialect::Sqlite ? "INTEGER PRIMARY KEY" : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
  Replace(schema, "{WITHOUT_ROWID}", dialect == Dialect::Sqlite ? " WITHOUT ROWID" : "");
  return schema;
}

// Entry i brings the schema from version i to i + 1.
using Step = std::string (*)(Dialect);
// The number of entries is the schema version, so new steps go at the end. With a second entry, a
// database at version 1 would run only that one, and an empty one both.
constexpr Step kSteps[] = {SchemaV1};
constexpr int kSchemaVersion = static_cast<int>(std::size(kSteps));

}  // namespace

void Migrate(Dialect dialect, const std::function<void(const std::string&)>& exec,
             const std::function<int()>& storedVersion) {
  // Must come first, because storedVersion() selects from this table.
  exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  const int version = storedVersion();
  if (version > kSchemaVersion) {
    throw StoreError("the database has schema version " + std::to_string(version) + ", this server knows only up to " +
                     std::to_string(kSchemaVersion));
  }
  if (version == kSchemaVersion) return;
  for (int step = version; step < kSchemaVersion; ++step) exec(kSteps[step](dialect));
  // Delete and insert leave exactly one row; an UPDATE would change nothing in a new, still empty
  // table.
  exec("DELETE FROM schema_version");
  exec("INSERT INTO schema_version (version) VALUES (" + std::to_string(kSchemaVersion) + ")");
}

int SchemaVersion() { return kSchemaVersion; }

std::string For(Dialect dialect, std::string_view statement) {
  std::string text(statement);
  // Turns ?1 into $1. Every question mark is replaced, so shared statements cannot use one in a
  // literal or an operator. Text already written with $1 passes unchanged.
  if (dialect == Dialect::Postgres) Replace(text, "?", "$");
  return text;
}

}  // namespace vt::server::sql
