/*
 * Chooses the storage back end from the form of the database URI and makes record identifiers.
 * OpenStore and ProbeStore apply the same prefix tests, so a new kind of URI must be added to
 * both. OpenStore throws for an unknown one; ProbeStore returns the message.
 */
#include "server/store.h"

#include <sys/random.h>

#include "server/store_postgres.h"
#include "server/store_sqlite.h"

namespace vt::server {
namespace {

constexpr std::string_view kSqlitePrefix = "sqlite:";

bool IsPostgresUri(const std::string& uri) {
  return uri.rfind("postgresql://", 0) == 0 || uri.rfind("postgres://", 0) == 0;
}

}  // namespace

std::string NewRecordId() {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string id;
  // Runs again in the rare case that fewer than 12 of the 32 bytes are usable.
  while (id.size() < 12) {
    unsigned char bytes[32];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
      throw StoreError("no random bytes for a record identifier");
    }
    // A byte of 200 gives 200 % 62 = 14, the letter E.
    for (unsigned char b : bytes) {
      // 248 = 4 * 62: dropping the rest keeps every letter equally likely.
      if (b < 248 && id.size() < 12) id += kAlphabet[b % 62];
    }
  }
  return id;
}

std::unique_ptr<Store> OpenStore(const std::string& uri, const StoreOptions& options) {
  // SQLite gets the bare path, PostgreSQL the whole URI.
  if (uri.rfind(kSqlitePrefix, 0) == 0) return OpenSqliteStore(uri.substr(kSqlitePrefix.size()), options);
  if (IsPostgresUri(uri)) return OpenPostgresStore(uri, options);
  throw StoreError("unknown database \"" + uri + "\": use sqlite:PATH or postgresql://...");
}

std::string ProbeStore(const std::string& uri) {
  if (uri.rfind(kSqlitePrefix, 0) == 0) {
    if (uri.size() == kSqlitePrefix.size()) return "sqlite: needs a file path";
    return ProbeSqliteStore(uri.substr(kSqlitePrefix.size()));
  }
  if (IsPostgresUri(uri)) return ProbePostgresStore(uri);
  return "unknown database \"" + uri + "\": use sqlite:PATH or postgresql://...";
}

}  // namespace vt::server
