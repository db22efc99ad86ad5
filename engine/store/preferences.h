#pragma once
// The preferences store: string and integer values kept apart per key (a key holds one
// value of one kind; asking for the other kind gives the default). Writes stay in memory
// until Save(), which commits them to an SQLite file in WAL mode with full sync: once Save
// has returned, a crash or kill loses nothing, and a crash at any moment leaves either the
// old or the new state, never a broken store.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;

namespace vt {

class Preferences {
 public:
  Preferences() = default;
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  /// The game's store.
  static Preferences& Instance();

  /// Opens (creating) <dir>/preferences.db and reads every value. A file that is not a
  /// sound store is moved aside as preferences.db.damaged-<time> and a new one is started.
  bool Open(const std::filesystem::path& dir, std::string* error = nullptr);
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  /// Writes every change since the last save in one transaction. False when it failed (the
  /// changes are kept in memory and tried again at the next save).
  bool Save();

  /// Every key, for tests and tools.
  std::set<std::string> Keys() const;

 private:
  struct Value {
    bool isInt = false;
    int intValue = 0;
    std::string text;
  };
  bool LoadAll();
  bool Exec(const char* sql);

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
};

}  // namespace vt
