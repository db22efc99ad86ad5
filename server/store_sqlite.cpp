#include "server/store_sqlite.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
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

int StoredVersion(Connection& connection) {
  Query query(connection, "SELECT version FROM schema_version");
  return query.Step() ? static_cast<int>(query.Int(0)) : 0;
}

// Writes wait in a queue; one thread runs all that are waiting in one transaction, each in a
// savepoint of its own, and answers them once that transaction has committed. Commits are what
// limit an SQLite writer, so a busy server pays for one commit per batch instead of one per
// post. Checkpoints run on a thread of their own, so no write waits for one.
class SqliteStore final : public Store {
 public:
  SqliteStore(std::string path, const StoreOptions& options)
      : path_(std::move(path)), writer_(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    writer_.Exec("PRAGMA journal_mode = WAL");
    // In WAL mode NORMAL keeps every commit across a crash or kill of this process; FULL also
    // across a power loss, at the price of an fsync per commit.
    writer_.Exec(options.sqliteFullSync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    writer_.Exec("PRAGMA foreign_keys = ON");
    writer_.Exec("PRAGMA wal_autocheckpoint = 0");
    writer_.Exec("PRAGMA journal_size_limit = 67108864");
    writerThread_ = std::thread([this] { WriteLoop(); });
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
  }

  ~SqliteStore() override {
    {
      std::lock_guard lock(queueMutex_);
      stopping_ = true;
    }
    queueReady_.notify_all();
    checkpointWake_.notify_all();
    writerThread_.join();
    checkpointThread_.join();
    readers_.clear();
    // The last connection to close checkpoints everything and removes the WAL file.
  }

  void Migrate() override {
    Write([&](Connection& c) {
      sql::Migrate(
          Dialect::Sqlite, [&](const std::string& statement) { c.Exec(statement); }, [&] { return StoredVersion(c); });
    });
  }

  void PostScore(const ScorePost& post) override {
    Write([&](Connection& c) {
      for (int attempt = 0;; ++attempt) {
        int64_t player = 0;
        try {
          Query upsert(c, kUpsertPlayer);
          upsert.Bind(post.device).Bind(NewRecordId()).Bind(post.name).Bind(post.avatar).Bind(post.country);
          upsert.Bind(post.best).Bind(post.now);
          if (!upsert.Step()) throw StoreError("SQLite: the player upsert returned no row");
          player = upsert.Int(0);
        } catch (const UniqueViolation&) {
          // A fresh record identifier that is already taken: draw again.
          if (attempt < 4) continue;
          throw;
        }
        Query week(c, kUpsertWeek);
        week.Bind(post.week).Bind(player).Bind(post.country).Bind(post.weekScore).Bind(post.dogeScore).Bind(post.now);
        week.Step();
        return;
      }
    });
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
    bool changed = false;
    Write([&](Connection& c) {
      Query query(c, delta > 0 ? sql::kLikeAdd : sql::kLikeRemove);
      query.Bind(record).Step();
      changed = query.Changes() > 0;
    });
    return changed;
  }

  void FreezeWeek(int64_t week, int64_t now) override {
    Write([&](Connection& c) {
      std::vector<int64_t> leaders;
      {
        Query query(c, sql::kWeekLeaders);
        query.Bind(week);
        while (query.Step()) leaders.push_back(query.Int(0));
      }
      Query insert(c, sql::kInsertReward);
      insert.Bind(week);
      for (size_t i = 0; i < 3; ++i) i < leaders.size() ? insert.Bind(leaders[i]) : insert.BindNull();
      // An empty place has nobody to pay, so it starts out paid.
      for (size_t i = 0; i < 3; ++i) insert.Bind(int64_t{i < leaders.size() ? 0 : 1});
      insert.Bind(now).Step();
    });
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

  bool MarkPaid(int64_t week, const std::array<int, 3>& paid) override {
    bool found = false;
    Write([&](Connection& c) {
      Query update(c, sql::kMarkPaid);
      update.Bind(week).Bind(int64_t{paid[0]}).Bind(int64_t{paid[1]}).Bind(int64_t{paid[2]}).Step();
      found = update.Changes() > 0;
    });
    return found;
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
  struct Job {
    const std::function<void(Connection&)>* work;
    std::exception_ptr error;
    bool done = false;
  };
  // More than this many writes in one transaction only delays the first of them.
  static constexpr size_t kMaxBatch = 256;

  /// Runs `work` in the next batch and returns once that batch has committed; rethrows what
  /// `work` threw (its changes are then undone, the rest of the batch is not affected).
  void Write(const std::function<void(Connection&)>& work) {
    Job job{&work, nullptr, false};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&job);
    queueReady_.notify_one();
    jobsDone_.wait(lock, [&] { return job.done; });
    if (job.error) std::rethrow_exception(job.error);
  }

  void WriteLoop() {
    std::unique_lock lock(queueMutex_);
    while (true) {
      queueReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      std::vector<Job*> batch;
      while (!queue_.empty() && batch.size() < kMaxBatch) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
      lock.unlock();
      RunBatch(batch);
      lock.lock();
      for (Job* job : batch) job->done = true;
      jobsDone_.notify_all();
      lock.unlock();
      CatchUpWhenLarge();
      lock.lock();
    }
  }

  void RunBatch(const std::vector<Job*>& batch) {
    try {
      Query(writer_, "BEGIN IMMEDIATE").Step();
      for (Job* job : batch) {
        Query(writer_, "SAVEPOINT job").Step();
        try {
          (*job->work)(writer_);
        } catch (...) {
          job->error = std::current_exception();
          Query(writer_, "ROLLBACK TO job").Step();
        }
        Query(writer_, "RELEASE job").Step();
      }
      Query(writer_, "COMMIT").Step();
    } catch (const StoreError&) {
      // Nothing of this batch was committed, so every job in it failed.
      sqlite3_exec(writer_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
      const std::exception_ptr error = std::current_exception();
      for (Job* job : batch) {
        if (!job->error) job->error = error;
      }
    }
  }

  // Checkpoints copy the WAL back into the database on a thread of their own, without holding up
  // the writer. But while the writer keeps appending, no checkpoint ever catches up with it, and
  // the WAL only starts over once one has (a long WAL slows every page lookup). So when the WAL
  // is large the writer itself, between two batches, runs a checkpoint, which then has only the
  // last frames to copy; the next batch starts the WAL over unless a reader still uses it, and
  // readers take well under a millisecond.
  void CheckpointLoop() {
    std::unique_ptr<Connection> connection;
    std::unique_lock lock(queueMutex_);
    while (!stopping_) {
      checkpointWake_.wait_for(lock, kCheckpointEvery);
      if (stopping_) break;
      lock.unlock();
      try {
        if (!connection) {
          connection = std::make_unique<Connection>(path_, SQLITE_OPEN_READWRITE);
          // A connection reads the file only when first used; until then it does not know the
          // database is in WAL mode and its checkpoints do nothing.
          connection->Exec("PRAGMA journal_mode = WAL");
        }
        int frames = 0;
        std::lock_guard checkpointing(checkpointMutex_);
        sqlite3_wal_checkpoint_v2(connection->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
        walFrames_ = frames;
      } catch (const StoreError&) {
        // Tried again on the next round; the WAL only grows meanwhile.
      }
      lock.lock();
    }
  }

  /// On the writer thread, outside a transaction.
  void CatchUpWhenLarge() {
    if (walFrames_ < kCatchUpAboveFrames) return;
    // Two checkpoints cannot run at once; the next batch tries again.
    std::unique_lock checkpointing(checkpointMutex_, std::try_to_lock);
    if (!checkpointing) return;
    sqlite3_wal_checkpoint_v2(writer_.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    walFrames_ = 0;
  }

  // Small checkpoints often: a large one ends in a long fsync that holds up the WAL writes.
  static constexpr std::chrono::milliseconds kCheckpointEvery{10};
  // About 16 MB of 4 KB pages.
  static constexpr int kCatchUpAboveFrames = 4096;
  std::atomic<int> walFrames_{0};
  std::mutex checkpointMutex_;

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
      // Plain reads, not mmap: pages that a checkpoint is writing would stall mapped readers.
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
  Connection writer_;
  std::mutex queueMutex_;
  std::condition_variable queueReady_;
  std::condition_variable jobsDone_;
  std::condition_variable checkpointWake_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::thread writerThread_;
  std::thread checkpointThread_;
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
