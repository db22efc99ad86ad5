#pragma once
// The shared back end: PostgreSQL through libpq, with a pool of connections that each prepare
// every statement once. Several servers may share one database.

#include <memory>
#include <string>

#include "server/store.h"

namespace vt::server {

std::unique_ptr<Store> OpenPostgresStore(const std::string& uri, const StoreOptions& options);
std::string ProbePostgresStore(const std::string& uri);

}  // namespace vt::server
