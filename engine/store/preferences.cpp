/*
 * Answers reads from a map in memory and touches SQLite only when opening, saving and closing.
 * Setters and DeleteKey change the map and note the key as dirty, while DeleteAll sets a flag;
 * Save replays both into the table. Open resets all of this, so it has to come before the first
 * value is set. If it fails, the map still works but Save returns false.
 */
#include "engine/store/preferences.h"

#include "engine/base/log.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

namespace vt {

namespace {
// Save fills the one value column that matches kind and sets the other to null. Its upsert relies
// on key being the primary key.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // 0 text, 1 integer
    " text_value TEXT,"
    " int_value INTEGER)";

// Ties a prepared statement to a scope. A failed prepare leaves s null, which the bool test
// reports and sqlite3_finalize ignores. The scope must end before the connection is closed, as
// sqlite3_close refuses while statements remain.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};
}  // namespace

Preferences::~Preferences() { Close(); }

Preferences& Preferences::Instance() {
  static Preferences prefs;
  return prefs;
}

bool Preferences::Exec(const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    Log(std::string("preferences: ") + (msg ? msg : "error") + " in " + sql);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

bool Preferences::Open(const std::filesystem::path& dir, std::string* error) {
  // Changes not yet saved are dropped here, even when reopening the same directory.
  Close();
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  path_ = dir / "preferences.db";

  // The second attempt happens only after a file from the first was set aside.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db_, 2000);
      // SQLite opens files lazily, so one that is not a database fails at these statements rather
      // than at the open call.
      bool sound = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL");
      if (sound) {
        // The inner block finalizes the check before the connection can be closed below. An intact
        // file yields a single row reading "ok".
        Statement check(db_, "PRAGMA quick_check");
        sound = check && sqlite3_step(check.s) == SQLITE_ROW &&
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0))) == "ok";
      }
      if (sound && Exec(kSchema) && LoadAll()) return true;
    }
    // SQLite usually hands back a connection even when opening fails, and it has to be closed as
    // well.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (attempt == 0 && std::filesystem::exists(path_)) {
      // Keep the damaged file for a human to look at, and start a fresh store.
      const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
      const auto aside = path_.string() + ".damaged-" + std::to_string(stamp);
      std::filesystem::rename(path_, aside, ec);
      // SQLite finds these side files by name, so leftovers would be taken for those of the new
      // store.
      std::filesystem::remove(path_.string() + "-wal", ec);
      std::filesystem::remove(path_.string() + "-shm", ec);
      Log("preferences: the store could not be read and was moved to " + aside);
      // LoadAll may have read some rows before it failed.
      values_.clear();
      continue;
    }
    break;
  }
  if (error) *error = "cannot open the preferences store at " + path_.string();
  Log("preferences: cannot open " + path_.string() + "; values are kept in memory only");
  return false;
}

bool Preferences::LoadAll() {
  Statement q(db_, "SELECT key, kind, text_value, int_value FROM prefs");
  if (!q) return false;
  int rc;
  while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
    Value v;
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
    v.isInt = sqlite3_column_int(q.s, 1) == 1;
    if (v.isInt) {
      v.intValue = sqlite3_column_int(q.s, 3);
    } else {
      // The text is fetched before its byte count so that the count refers to the UTF-8 form. It
      // is copied because the pointer does not outlive the next step.
      const unsigned char* t = sqlite3_column_text(q.s, 2);
      v.text = t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(q.s, 2))) : "";
    }
    if (key) values_[key] = std::move(v);
  }
  // The loop also ends on errors; only SQLITE_DONE means every row was read. Anything else makes
  // Open treat the store as unreadable.
  return rc == SQLITE_DONE;
}

void Preferences::Close() {
  // Closing does not save. Pending changes stay in memory until the next Open clears them.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  // A value of the other kind counts as absent; "7" stored as text is not converted by GetInt.
  if (it == values_.end() || it->second.isInt) return std::string(defaultValue);
  return it->second.text;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->second.isInt) return defaultValue;
  return it->second.intValue;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Value& v = values_[std::string(key)];
  // Setting a key replaces a value of either kind, so the unused member is reset.
  v.isInt = false;
  v.intValue = 0;
  v.text = std::string(value);
  dirty_.insert(std::string(key));
}

void Preferences::SetInt(std::string_view key, int value) {
  Value& v = values_[std::string(key)];
  v.isInt = true;
  v.intValue = value;
  v.text.clear();
  dirty_.insert(std::string(key));
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // A dirty key that is missing from the map is what tells Save to delete its row.
  dirty_.insert(std::string(key));
}

void Preferences::DeleteAll() {
  values_.clear();
  // Earlier changes no longer matter once the table is emptied. Keys set after this become dirty
  // again, and Save writes them after the delete.
  dirty_.clear();
  clearAll_ = true;
}

std::set<std::string> Preferences::Keys() const {
  std::set<std::string> keys;
  for (auto& [k, v] : values_) keys.insert(k);
  return keys;
}

bool Preferences::Save() {
  if (!db_) return false;
  if (!clearAll_ && dirty_.empty()) return true;
  // Takes the write lock at once, so a store locked by another connection fails here, after the
  // busy timeout, before anything is changed.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  if (clearAll_) ok = Exec("DELETE FROM prefs");
  {
    Statement put(db_, "INSERT INTO prefs(key, kind, text_value, int_value) VALUES(?1, ?2, ?3, ?4) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, text_value = excluded.text_value, "
                       "int_value = excluded.int_value");
    Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
    ok = ok && put && del;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
      const std::string& key = *it;
      auto v = values_.find(key);
      // The map decides the action, not the history: SetInt followed by DeleteKey leaves one dirty
      // key with no value, hence one delete. Deleting a row that never existed still ends in
      // SQLITE_DONE.
      sqlite3_stmt* s = v == values_.end() ? del.s : put.s;
      // A statement must be reset before it is bound again, and a reset alone keeps the old
      // bindings.
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (v != values_.end()) {
        sqlite3_bind_int(s, 2, v->second.isInt ? 1 : 0);
        if (v->second.isInt) {
          sqlite3_bind_null(s, 3);
          sqlite3_bind_int(s, 4, v->second.intValue);
        } else {
          sqlite3_bind_text(s, 3, v->second.text.data(), static_cast<int>(v->second.text.size()), SQLITE_TRANSIENT);
          sqlite3_bind_null(s, 4);
        }
      }
      ok = sqlite3_step(s) == SQLITE_DONE;
    }
  }
  if (ok && Exec("COMMIT")) {
    // Pending changes are forgotten only after the commit, so a failed save leaves them for the
    // next one.
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  // Ends the open transaction; otherwise the next BEGIN would fail.
  Exec("ROLLBACK");
  Log("preferences: save failed: " + std::string(sqlite3_errmsg(db_)));
  return false;
}

}  // namespace vt
