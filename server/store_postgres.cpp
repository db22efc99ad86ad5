/*
 * Stores players, weekly scores and rewards in PostgreSQL. OpenPostgresStore() builds a store,
 * which first proves that the database can be reached, and migrates the schema before handing the
 * store out. After that, an operation borrows a connection from a bounded pool through a Lease,
 * runs statements by number and turns the reply into plain values. Work that can be repeated goes
 * through WithRetry(), which tries again after a lost connection. The pool's mutex guards the idle
 * list and the count of open connections.
 */
#include "server/store_postgres.h"

#include <libpq-fe.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <type_traits>
#include <vector>

#include "server/store_sql.h"

namespace vt::server {
namespace {

using sql::Dialect;

// Taken by every server that migrates, so that servers starting together migrate one at a time.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7300417)";

// One statement for the whole post: the player upsert feeds the weekly upsert.
constexpr std::string_view kPostScore = R"sql(
WITH p AS (
  INSERT INTO players (device, record, name, avatar, country, best, best_at, likes, created_at)
  VALUES ($1, $2, $3, $4, $5, $6, $7, 0, $7)
  ON CONFLICT (device) DO UPDATE SET
    name = EXCLUDED.name, avatar = EXCLUDED.avatar, country = EXCLUDED.country,
    best_at = CASE WHEN EXCLUDED.best > players.best THEN EXCLUDED.best_at ELSE players.best_at END,
    best = GREATEST(players.best, EXCLUDED.best)
  RETURNING id)
INSERT INTO week_scores (week, player, country, score, score_at, doge, doge_at)
SELECT $8::bigint, p.id, $5::text, $9::bigint, $7::bigint, $10::bigint, $7::bigint FROM p
ON CONFLICT (week, player) DO UPDATE SET
  country = EXCLUDED.country,
  score_at = CASE WHEN EXCLUDED.score > week_scores.score THEN EXCLUDED.score_at ELSE week_scores.score_at END,
  score = GREATEST(week_scores.score, EXCLUDED.score),
  doge_at = CASE WHEN EXCLUDED.doge > week_scores.doge THEN EXCLUDED.doge_at ELSE week_scores.doge_at END,
  doge = GREATEST(week_scores.doge, EXCLUDED.doge))sql";

/// Every statement a pooled connection prepares; it is prepared under the name "vt" + its number.
enum Statement {
  // The values index kStatementText, so both lists must keep the same order. kStatementCount stays
  // last because it sizes that array and ends the loop in PrepareAll().
  kPost,
  kWorld,
  kCountry,
  kDoge,
  kBandRows,
  kLikeUp,
  kLikeDown,
  kLeaders,
  kNewReward,
  kReward,
  kPaid,
  kRecord,
  kStatementCount
};
const std::string_view kStatementText[kStatementCount] = {
    kPostScore,       sql::kWorldBoard,    sql::kCountryBoard, sql::kDogeBoard,   sql::kBand,
    sql::kLikeAdd,    sql::kLikeRemove,    sql::kWeekLeaders,  sql::kInsertReward, sql::kReadReward,
    sql::kMarkPaid,   sql::kFindRecord,
};

// Raised by Check() for a duplicate key only, so that PostScore() can draw a new record identifier
// while other errors pass through.
class UniqueViolation : public StoreError {
 public:
  using StoreError::StoreError;
};

/// A parameter: text, or SQL NULL.
struct Param {
  // Numbers are turned into decimal text because Run() sends all parameters in text format; the
  // server converts them to the types it inferred when preparing.
  Param(std::string value) : text(std::move(value)) {}
  Param(const char* value) : text(value) {}
  Param(int64_t value) : text(std::to_string(value)) {}
  Param(int value) : text(std::to_string(value)) {}
  static Param Null() {
    Param p("");
    p.isNull = true;
    return p;
  }
  std::string text;
  bool isNull = false;
};

// Sole owner of a PGresult. Moving leaves null behind, which PQclear() accepts, so the reply is
// freed exactly once.
class Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  int Rows() const { return PQntuples(result_); }
  bool IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
  // libpq returns an empty string for SQL NULL too, so callers that must tell the two apart ask
  // IsNull() first.
  std::string Text(int row, int column) const { return PQgetvalue(result_, row, column); }
  int64_t Int(int row, int column) const { return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10); }
  // libpq reports the affected row count as text. For an UPDATE it counts the rows matched, even
  // those whose values stay the same.
  int Changes() const { return std::atoi(PQcmdTuples(result_)); }

 private:
  PGresult* result_;
};

class Connection {
 public:
  explicit Connection(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // The text belongs to the connection, so it is copied before PQfinish(). The destructor does
      // not run when a constructor throws, so the connection must be closed here.
      std::string message = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw StoreError("cannot connect to PostgreSQL: " + message);
    }
  }
  ~Connection() { PQfinish(conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Reads the state libpq has already recorded and sends nothing, so a dropped link shows up only
  // after a call has failed on it.
  bool IsBroken() const { return PQstatus(conn_) != CONNECTION_OK; }

  static std::string Name(Statement statement) { return "vt" + std::to_string(static_cast<int>(statement)); }

  // The server resolves table names while preparing, so the schema must be migrated first. Passing
  // no parameter types lets it infer them from each statement.
  void PrepareAll() {
    for (int i = 0; i < kStatementCount; ++i) {
      Check(PQprepare(conn_, Name(static_cast<Statement>(i)).c_str(), sql::For(Dialect::Postgres, kStatementText[i]).c_str(),
                      0, nullptr));
    }
  }

  Result Run(Statement statement, const std::vector<Param>& params) {
    // These pointers refer to the strings inside `params`, which therefore has to outlive the
    // call. A null pointer is how libpq is told SQL NULL.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const Param& p : params) values.push_back(p.isNull ? nullptr : p.text.c_str());
    return Check(PQexecPrepared(conn_, Name(statement).c_str(), static_cast<int>(values.size()), values.data(),
                                nullptr, nullptr, 0));
  }

  Result Exec(const std::string& text) { return Check(PQexec(conn_, text.c_str())); }

 private:
  Result Check(PGresult* raw) {
    // Wrapped before anything can throw, so a failed reply is freed as well. A null reply counts
    // as an error, and its message then comes from the connection.
    Result result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    const char* state = PQresultErrorField(raw, PG_DIAG_SQLSTATE);
    // Only the primary message: the detail lines may quote stored values such as device ids.
    const char* primary = PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY);
    std::string message = std::string("PostgreSQL: ") + (primary ? primary : PQerrorMessage(conn_));
    // 23505 is the SQLSTATE for unique_violation.
    if (state && std::string(state) == "23505") throw UniqueViolation(message);
    throw StoreError(message);
  }

  PGconn* conn_;
};

// Relies on the column order shared by the board and band queries: name, avatar, best, ranked
// score, record, likes, country. The fourth column differs by query: weekly score, doge score, or
// best once more.
std::vector<BoardRow> ReadRows(const Result& result) {
  std::vector<BoardRow> rows;
  rows.reserve(static_cast<size_t>(result.Rows()));
  for (int r = 0; r < result.Rows(); ++r) {
    rows.push_back({result.Text(r, 0), result.Text(r, 1), result.Int(r, 2), result.Int(r, 3), result.Text(r, 4),
                    result.Int(r, 5), result.Text(r, 6)});
  }
  return rows;
}

class PostgresStore final : public Store {
 public:
  PostgresStore(std::string uri, const StoreOptions& options)
      : uri_(std::move(uri)), poolSize_(options.poolSize > 0 ? options.poolSize : 1) {
    // Fail at start, not at the first request, when the database cannot be reached. Pool
    // connections are opened later: they prepare statements against the migrated schema.
    Connection probe(uri_);
  }

  void Migrate() override {
    // Uses a connection outside the pool, because a pooled one would prepare statements against
    // tables that may not exist yet.
    Connection connection(uri_);
    connection.Exec("BEGIN");
    try {
      // Taken before the version is read and held until the transaction ends. A server that waited
      // here then reads the version the first one committed and finds no steps left to run.
      connection.Exec(kMigrationLock);
      sql::Migrate(
          Dialect::Postgres, [&](const std::string& statement) { connection.Exec(statement); },
          [&] {
            Result version = connection.Exec("SELECT version FROM schema_version");
            return version.Rows() > 0 ? static_cast<int>(version.Int(0, 0)) : 0;
          });
      connection.Exec("COMMIT");
    } catch (...) {
      // A failed rollback, for example on a dead connection, is swallowed so that the caller gets
      // the error that caused it.
      try {
        connection.Exec("ROLLBACK");
      } catch (const StoreError&) {
      }
      throw;
    }
  }

  void PostScore(const ScorePost& post) override {
    WithRetry([&](Connection& connection) {
      // Five tries at most, each with a newly drawn identifier. A failed statement leaves nothing
      // behind, since players and week_scores are written by the same one. For a known device the
      // new identifier is ignored, as the conflict branch does not set `record`. Repeating a post
      // is harmless: with a best of 500 stored, another 500 or a 300 changes neither the score nor
      // its time.
      for (int attempt = 0;; ++attempt) {
        try {
          connection.Run(kPost, {post.device, NewRecordId(), post.name, post.avatar, post.country, post.best,
                                      post.now, post.week, post.weekScore, post.dogeScore});
          return;
        } catch (const UniqueViolation&) {
          // A fresh record identifier that is already taken (or a first post of the same device
          // racing on another connection): try again.
          if (attempt >= 4) throw;
        }
      }
    });
  }

  std::vector<BoardRow> ReadBoard(Board board, int64_t week, const std::string& country, int limit) override {
    return WithRetry([&](Connection& connection) {
      // Only the country board has a third parameter; the server rejects an execution with more
      // values than the statement declares.
      if (board == Board::Country) return ReadRows(connection.Run(kCountry, {week, limit, country}));
      return ReadRows(connection.Run(board == Board::World ? kWorld : kDoge, {week, limit}));
    });
  }

  std::vector<BoardRow> ReadBand(int64_t minScore, int64_t maxScore, int limit) override {
    // The lower bound is included and the upper one is not, so adjoining bands never share a
    // player.
    return WithRetry([&](Connection& connection) { return ReadRows(connection.Run(kBandRows, {minScore, maxScore, limit})); });
  }

  bool ChangeLikes(const std::string& record, int delta) override {
    // Not retried: a like is not idempotent.
    Lease lease(*this);
    // Only the sign of `delta` counts: 5 still adds one like. The result tells whether the record
    // exists, so removing a like from a player with none still returns true.
    return lease->Run(delta > 0 ? kLikeUp : kLikeDown, {record}).Changes() > 0;
  }

  void FreezeWeek(int64_t week, int64_t now) override {
    WithRetry([&](Connection& connection) {
      // The week is over, so its scores no longer change; concurrent servers write the same
      // record and all but the first insert do nothing.
      Result leaders = connection.Run(kLeaders, {week});
      std::vector<Param> params = {week};
      // Parameters follow kInsertReward: week, three players, three paid flags, time. With only
      // players 7 and 9 on the board they are week, 7, 9, NULL, 0, 0, 1, now: the empty third
      // place starts out paid.
      for (int i = 0; i < 3; ++i) params.push_back(i < leaders.Rows() ? Param(leaders.Int(i, 0)) : Param::Null());
      for (int i = 0; i < 3; ++i) params.push_back(i < leaders.Rows() ? 0 : 1);
      params.push_back(now);
      connection.Run(kNewReward, params);
    });
  }

  std::optional<WeeklyReward> ReadReward(int64_t week) override {
    return WithRetry([&](Connection& connection) -> std::optional<WeeklyReward> {
      Result result = connection.Run(kReward, {week});
      // No row means that the week has not been frozen.
      if (result.Rows() == 0) return std::nullopt;
      WeeklyReward reward;
      reward.week = week;
      for (int i = 0; i < 3; ++i) {
        reward.records[i] = result.IsNull(0, i) ? "" : result.Text(0, i);
        // Columns 0 to 2 hold the records and 3 to 5 the matching paid flags.
        reward.paid[i] = static_cast<int>(result.Int(0, 3 + i));
      }
      return reward;
    });
  }

  bool MarkPaid(int64_t week, const std::array<int, 3>& paid) override {
    // True when the week has a reward row, even if no flag changed. Flags only move towards paid,
    // so a repeated run is harmless.
    return WithRetry(
        [&](Connection& connection) { return connection.Run(kPaid, {week, paid[0], paid[1], paid[2]}).Changes() > 0; });
  }

  std::optional<std::string> FindRecord(const std::string& device) override {
    return WithRetry([&](Connection& connection) -> std::optional<std::string> {
      Result result = connection.Run(kRecord, {device});
      if (result.Rows() == 0) return std::nullopt;
      return result.Text(0, 0);
    });
  }

  void Ping() override {
    WithRetry([&](Connection& connection) { connection.Exec("SELECT 1"); });
  }

  std::string Dump() override {
    Lease lease(*this);
    std::ostringstream out;
    for (const auto& table : sql::kDumpTables) {
      out << table.title << "\n";
      Result result = lease->Exec(std::string(table.query));
      for (int r = 0; r < result.Rows(); ++r) {
        // NULL is spelled out because Text() alone would show it as empty text.
        for (int c = 0; c < table.columns; ++c) out << (c ? "|" : "") << (result.IsNull(r, c) ? "NULL" : result.Text(r, c));
        out << "\n";
      }
    }
    return out.str();
  }

 private:
  /// A pooled connection for one operation; a connection that broke is not given back.
  class Lease {
   public:
    // If Acquire() throws, the destructor does not run, and Acquire() has already given its slot
    // back. Never take a second lease while holding one: with a pool of one it would wait forever.
    explicit Lease(PostgresStore& store) : store_(store), connection_(store.Acquire()) {}
    ~Lease() { store_.Release(std::move(connection_)); }
    Connection* operator->() { return connection_.get(); }
    Connection& operator*() { return *connection_; }

   private:
    PostgresStore& store_;
    std::unique_ptr<Connection> connection_;
  };

  /// Runs `work` once more on a fresh connection when the first connection turned out broken
  /// (a restarted database, a dropped link). Only used for idempotent work.
  template <typename Work>
  std::invoke_result_t<Work&, Connection&> WithRetry(Work&& work) {
    for (int attempt = 0;; ++attempt) {
      // Lives inside the loop so that `continue` releases the broken connection and frees its slot
      // before the next Acquire(). An error on a healthy connection, such as a constraint failure,
      // is rethrown at once.
      Lease lease(*this);
      try {
        return work(*lease);
      } catch (const StoreError&) {
        if (attempt == 0 && lease->IsBroken()) continue;
        throw;
      }
    }
  }

  std::unique_ptr<Connection> Acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty() || open_ < poolSize_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    // The slot is claimed before unlocking, so threads connecting at the same time cannot exceed
    // poolSize_. Connecting and preparing are slow and run without the lock, leaving others free
    // to borrow and return.
    ++open_;
    lock.unlock();
    try {
      auto connection = std::make_unique<Connection>(uri_);
      connection->PrepareAll();
      return connection;
    } catch (...) {
      // Gives the claimed slot back and wakes a waiter, which may now try to connect itself.
      lock.lock();
      --open_;
      available_.notify_one();
      throw;
    }
  }

  // A healthy connection stays counted in open_ while idle; a broken one is closed and its slot
  // freed. Either way one waiter can go on. Connections must come back with no transaction open,
  // as the next borrower starts without a reset.
  void Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    if (connection && !connection->IsBroken()) {
      idle_.push_back(std::move(connection));
    } else {
      --open_;
    }
    available_.notify_one();
  }

  std::string uri_;
  int poolSize_;
  // Guards idle_ and open_.
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;
  // Idle, borrowed and still connecting ones together; never above poolSize_.
  int open_ = 0;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& uri, const StoreOptions& options) {
  auto store = std::make_unique<PostgresStore>(uri, options);
  // Has to precede the first operation, which opens a pooled connection and prepares against these
  // tables.
  store->Migrate();
  return store;
}

std::string ProbePostgresStore(const std::string& uri) {
  try {
    Connection connection(uri);
    // to_regclass() yields NULL for a missing table, where selecting from it would raise an error.
    // A database without the table is one that Migrate() can still set up.
    Result exists = connection.Exec("SELECT to_regclass('schema_version') IS NOT NULL");
    if (exists.Text(0, 0) != "t") return "";
    Result version = connection.Exec("SELECT version FROM schema_version");
    if (version.Rows() > 0 && version.Int(0, 0) > sql::SchemaVersion()) return "the database is newer than this server";
  } catch (const StoreError& e) {
    return e.what();
  }
  return "";
}

}  // namespace vt::server
