#pragma once
// The embedded back end: one SQLite database file in WAL mode. Writes are committed in batches
// by one writer thread (SQLite has one writer at a time anyway); reads use a pool of
// connections and run beside the writer.

#include <memory>
#include <string>

#include "server/store.h"

namespace vt::server {

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, const StoreOptions& options);
std::string ProbeSqliteStore(const std::string& path);

}  // namespace vt::server
