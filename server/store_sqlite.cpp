#include "server/store_sqlite.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "server/store_sql.h"

namespace vt::server {
namespace {

using sql::Dialect;

constexpr std::string_view kUpsertPlayer = R"sql(
INSERT INTO players (device, record, name, avatar, country, best, best_at, likes, created_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?7)
ON CONFLICT (device) DO UPDATE SET
  name = excluded.name, avatar = excluded.avatar, country = excluded.country,
  best_at = CASE WHEN excluded.best > players.best THEN excluded.best_at ELSE players.best_at END,
  best = MAX(players.best, excluded.best)
RETURNING id)sql";

constexpr std::string_view kUpsertWeek = R"sql(
INSERT INTO week_scores (week, player, country, score, score_at, doge, doge_at)
VALUES (?1, ?2, ?3, ?4, ?6, ?5, ?6)
ON CONFLICT (week, player) DO UPDATE SET
  country = excluded.country,
  score_at = CASE WHEN excluded.score > week_scores.score THEN excluded.score_at ELSE week_scores.score_at END,
  score = MAX(week_scores.score, excluded.score),
  doge_at = CASE WHEN excluded.doge > week_scores.doge THEN excluded.doge_at ELSE week_scores.doge_at END,
  doge = MAX(week_scores.doge, excluded.doge))sql";

class UniqueViolation : public StoreError {
 public:
  using StoreError::StoreError;
};

class Connection {
 public:
  Connection(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("cannot open SQLite database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 10000);
    sqlite3_extended_result_codes(db_, 1);
  }
  ~Connection() {
    for (auto& [text, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Exec(const std::string& statement) {
    char* error = nullptr;
    if (sqlite3_exec(db_, statement.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw StoreError("SQLite: " + message);
    }
  }

  /// Prepared once per connection; keyed by the address of the statement's text, which is a
  /// constant.
  sqlite3_stmt* Statement(std::string_view text) {
    auto& statement = statements_[text.data()];
    if (!statement && sqlite3_prepare_v3(db_, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                         &statement, nullptr) != SQLITE_OK) {
      throw StoreError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
    }
    return statement;
  }

  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

/// One execution of a cached statement; resets it when done.
class Query {
 public:
  Query(Connection& connection, std::string_view text) : connection_(connection), statement_(connection.Statement(text)) {}
  ~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& Bind(int64_t value) {
    Check(sqlite3_bind_int64(statement_, ++bound_, value));
    return *this;
  }
  Query& Bind(const std::string& value) {
    Check(sqlite3_bind_text(statement_, ++bound_, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Query& BindNull() {
    Check(sqlite3_bind_null(statement_, ++bound_));
    return *this;
  }

  /// True while there is a row to read.
  bool Step() {
    const int rc = sqlite3_step(statement_);
    Check(rc);
    return rc == SQLITE_ROW;
  }

  int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
  }
  int Changes() const { return sqlite3_changes(connection_.db()); }

 private:
  void Check(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    std::string message = std::string("SQLite: ") + sqlite3_errmsg(connection_.db());
    if (sqlite3_extended_errcode(connection_.db()) == SQLITE_CONSTRAINT_UNIQUE) throw UniqueViolation(message);
    throw StoreError(message);
  }

  Connection& connection_;
  sqlite3_stmt* statement_;
  int bound_ = 0;
};

std::vector<BoardRow> ReadRows(Query& query) {
  std::vector<BoardRow> rows;
  while (query.Step()) {
    rows.push_back({query.Text(0), query.Text(1), query.Int(2), query.Int(3), query.Text(4), query.Int(5), query.Text(6)});
  }
  return rows;
}

class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(connection) { connection_.Exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!committed_) sqlite3_exec(connection_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    connection_.Exec("COMMIT");
    committed_ = true;
  }

 private:
  Connection& connection_;
  bool committed_ = false;
};

int StoredVersion(Connection& connection) {
  Query query(connection, "SELECT version FROM schema_version");
  return query.Step() ? static_cast<int>(query.Int(0)) : 0;
}

class SqliteStore final : public Store {
 public:
  SqliteStore(std::string path, const StoreOptions& options)
      : path_(std::move(path)), writer_(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    writer_.Exec("PRAGMA journal_mode = WAL");
    // In WAL mode NORMAL keeps every commit across a crash or kill of this process; FULL also
    // across a power loss, at the price of an fsync per commit.
    writer_.Exec(options.sqliteFullSync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    writer_.Exec("PRAGMA foreign_keys = ON");
  }

  void Migrate() override {
    std::lock_guard lock(writeMutex_);
    Transaction transaction(writer_);
    sql::Migrate(
        Dialect::Sqlite, [&](const std::string& statement) { writer_.Exec(statement); },
        [&] { return StoredVersion(writer_); });
    transaction.Commit();
  }

  void PostScore(const ScorePost& post) override {
    std::lock_guard lock(writeMutex_);
    for (int attempt = 0;; ++attempt) {
      Transaction transaction(writer_);
      int64_t player = 0;
      try {
        Query upsert(writer_, kUpsertPlayer);
        upsert.Bind(post.device).Bind(NewRecordId()).Bind(post.name).Bind(post.avatar).Bind(post.country);
        upsert.Bind(post.best).Bind(post.now);
        if (!upsert.Step()) throw StoreError("SQLite: the player upsert returned no row");
        player = upsert.Int(0);
      } catch (const UniqueViolation&) {
        // A fresh record identifier that is already taken: draw again.
        if (attempt < 4) continue;
        throw;
      }
      Query week(writer_, kUpsertWeek);
      week.Bind(post.week).Bind(player).Bind(post.country).Bind(post.weekScore).Bind(post.dogeScore).Bind(post.now);
      week.Step();
      transaction.Commit();
      return;
    }
  }

  std::vector<BoardRow> ReadBoard(Board board, int64_t week, const std::string& country, int limit) override {
    Reader reader(*this);
    Query query(*reader, board == Board::World ? sql::kWorldBoard
                         : board == Board::Country ? sql::kCountryBoard
                                                   : sql::kDogeBoard);
    query.Bind(week).Bind(int64_t{limit});
    if (board == Board::Country) query.Bind(country);
    return ReadRows(query);
  }

  std::vector<BoardRow> ReadBand(int64_t minScore, int64_t maxScore, int limit) override {
    Reader reader(*this);
    Query query(*reader, sql::kBand);
    query.Bind(minScore).Bind(maxScore).Bind(int64_t{limit});
    return ReadRows(query);
  }

  bool ChangeLikes(const std::string& record, int delta) override {
    std::lock_guard lock(writeMutex_);
    Query query(writer_, delta > 0 ? sql::kLikeAdd : sql::kLikeRemove);
    query.Bind(record).Step();
    return query.Changes() > 0;
  }

  void FreezeWeek(int64_t week, int64_t now) override {
    std::lock_guard lock(writeMutex_);
    Transaction transaction(writer_);
    std::vector<int64_t> leaders;
    {
      Query query(writer_, sql::kWeekLeaders);
      query.Bind(week);
      while (query.Step()) leaders.push_back(query.Int(0));
    }
    Query insert(writer_, sql::kInsertReward);
    insert.Bind(week);
    for (size_t i = 0; i < 3; ++i) i < leaders.size() ? insert.Bind(leaders[i]) : insert.BindNull();
    // An empty place has nobody to pay, so it starts out paid.
    for (size_t i = 0; i < 3; ++i) insert.Bind(int64_t{i < leaders.size() ? 0 : 1});
    insert.Bind(now).Step();
    transaction.Commit();
  }

  std::optional<WeeklyReward> ReadReward(int64_t week) override {
    Reader reader(*this);
    Query query(*reader, sql::kReadReward);
    query.Bind(week);
    if (!query.Step()) return std::nullopt;
    WeeklyReward reward;
    reward.week = week;
    for (int i = 0; i < 3; ++i) {
      reward.records[i] = query.Text(i);
      reward.paid[i] = static_cast<int>(query.Int(3 + i));
    }
    return reward;
  }

  FlagUpdate MarkPaid(int64_t week, const std::array<int, 3>& paid) override {
    std::lock_guard lock(writeMutex_);
    Query update(writer_, sql::kMarkPaid);
    update.Bind(week).Bind(int64_t{paid[0]}).Bind(int64_t{paid[1]}).Bind(int64_t{paid[2]}).Step();
    if (update.Changes() > 0) return FlagUpdate::Applied;
    Query exists(writer_, sql::kRewardExists);
    exists.Bind(week);
    return exists.Step() ? FlagUpdate::Refused : FlagUpdate::NoRecord;
  }

  std::optional<std::string> FindRecord(const std::string& device) override {
    Reader reader(*this);
    Query query(*reader, sql::kFindRecord);
    query.Bind(device);
    if (!query.Step()) return std::nullopt;
    return query.Text(0);
  }

  void Ping() override {
    Reader reader(*this);
    Query(*reader, "SELECT 1").Step();
  }

  std::string Dump() override {
    Reader reader(*this);
    std::ostringstream out;
    for (const auto& table : sql::kDumpTables) {
      out << table.title << "\n";
      Query query(*reader, table.query);
      while (query.Step()) {
        for (int i = 0; i < table.columns; ++i) out << (i ? "|" : "") << (query.IsNull(i) ? "NULL" : query.Text(i));
        out << "\n";
      }
    }
    return out.str();
  }

 private:
  /// A read connection borrowed from the pool for one operation.
  class Reader {
   public:
    explicit Reader(SqliteStore& store) : store_(store) {
      {
        std::lock_guard lock(store_.readersMutex_);
        if (!store_.readers_.empty()) {
          connection_ = std::move(store_.readers_.back());
          store_.readers_.pop_back();
        }
      }
      if (!connection_) connection_ = std::make_unique<Connection>(store_.path_, SQLITE_OPEN_READONLY);
    }
    ~Reader() {
      std::lock_guard lock(store_.readersMutex_);
      store_.readers_.push_back(std::move(connection_));
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Connection& operator*() { return *connection_; }

   private:
    SqliteStore& store_;
    std::unique_ptr<Connection> connection_;
  };

  std::string path_;
  std::mutex writeMutex_;
  Connection writer_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> readers_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, const StoreOptions& options) {
  auto store = std::make_unique<SqliteStore>(path, options);
  store->Migrate();
  return store;
}

std::string ProbeSqliteStore(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::exists(path, error)) {
    // The file and any missing folders above it are created at start; the nearest folder that
    // exists must let us do that.
    fs::path folder = fs::absolute(path, error).parent_path();
    while (!fs::exists(folder, error) && folder.has_parent_path() && folder != folder.parent_path()) {
      folder = folder.parent_path();
    }
    if (!fs::is_directory(folder, error)) return folder.string() + " is not a folder";
    if (access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
    return "";
  }
  try {
    Connection connection(path, SQLITE_OPEN_READONLY);
    Query tables(connection, "SELECT 1 FROM sqlite_master WHERE name = 'schema_version'");
    if (!tables.Step()) return "";
    if (StoredVersion(connection) > sql::SchemaVersion()) return "the database is newer than this server";
  } catch (const StoreError& e) {
    return e.what();
  }
  return "";
}

}  // namespace vt::server
