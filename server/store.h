#pragma once
// Storage of players, weekly scores, likes and the weekly reward record, behind one interface
// with an SQLite and a PostgreSQL back end. Every operation is atomic; a failed one changes
// nothing and throws StoreError.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt::server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One score post after validation. The weekly candidates are kept as the maximum of the week;
/// `best` as the all-time maximum.
struct ScorePost {
  std::string device;
  std::string name;
  std::string avatar;   ///< picture file under the avatar path, "" for none
  std::string country;  ///< two capital letters or "Null"
  int64_t best = 0;
  int64_t week = 0;
  int64_t weekScore = 0;
  int64_t dogeScore = 0;
  int64_t now = 0;
};

struct BoardRow {
  std::string name;
  std::string avatar;
  int64_t best = 0;
  int64_t score = 0;  ///< the score the board is ordered by
  std::string record;
  int64_t likes = 0;
  std::string country;
};

enum class Board { World, Country, Dogecoin };

/// The three leaders of a finished week; an empty record means the place stayed empty.
struct WeeklyReward {
  int64_t week = 0;
  std::array<std::string, 3> records;
  std::array<int, 3> paid{};
};

constexpr int64_t kNoUpperBound = INT64_MAX;
constexpr int64_t kMaxLikes = 2147483647;

class Store {
 public:
  virtual ~Store() = default;

  /// Brings the schema to the version this server knows; refuses a newer database.
  virtual void Migrate() = 0;

  /// Creates the player on its first post (with a fresh record identifier) and raises its
  /// scores; name, picture and country take the posted values.
  virtual void PostScore(const ScorePost& post) = 0;

  /// Rows with a positive score in `week`, best first; ties go to whoever reached the score first.
  virtual std::vector<BoardRow> ReadBoard(Board board, int64_t week, const std::string& country, int limit) = 0;

  /// Players whose all-time best lies in [minScore, maxScore), best first.
  virtual std::vector<BoardRow> ReadBand(int64_t minScore, int64_t maxScore, int limit) = 0;

  /// Adds `delta` (+1 or -1) to a record's likes, kept within [0, kMaxLikes]. False when the
  /// record does not exist.
  virtual bool ChangeLikes(const std::string& record, int delta) = 0;

  /// Writes the reward record of `week` from its three best weekly scores, all unpaid, unless
  /// the week already has one.
  virtual void FreezeWeek(int64_t week, int64_t now) = 0;
  virtual std::optional<WeeklyReward> ReadReward(int64_t week) = 0;
  /// Marks the places flagged 1 in `paid` as paid; a 0 leaves its place as it is. False when
  /// `week` has no reward record.
  virtual bool MarkPaid(int64_t week, const std::array<int, 3>& paid) = 0;

  virtual std::optional<std::string> FindRecord(const std::string& device) = 0;

  /// Throws when the database cannot be reached.
  virtual void Ping() = 0;

  /// Every stored row as text in a fixed order, for tests and inspection.
  virtual std::string Dump() = 0;
};

struct StoreOptions {
  int poolSize = 32;           ///< PostgreSQL connections
  bool sqliteFullSync = false;  ///< fsync every SQLite commit (survives power loss, not only crashes)
};

/// Opens "sqlite:PATH" or "postgresql://..." / "postgres://..." and runs the migrations.
std::unique_ptr<Store> OpenStore(const std::string& uri, const StoreOptions& options);

/// Checks that the database named by `uri` can be used, without creating or changing anything.
/// Returns the problem, or "" when there is none.
std::string ProbeStore(const std::string& uri);

/// 12 random letters and digits.
std::string NewRecordId();

}  // namespace vt::server
