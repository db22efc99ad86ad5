#pragma once
// Test databases for both back ends and an in-process server on 127.0.0.1 with a hand-moved
// clock; or, as deployed, two servers on one PostgreSQL database behind nginx.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "server/app.h"
#include "server/clock.h"

namespace vt::server::testing {

/// PostgresBehindNginx: two servers on one PostgreSQL database, reached through nginx with the
/// shipped site (tests/server/nginx_front).
enum class Backend { Sqlite, Postgres, PostgresBehindNginx };
std::string BackendName(Backend backend);
inline void PrintTo(Backend backend, std::ostream* out) { *out << BackendName(backend); }

/// A fresh, empty database: an SQLite file in a temporary folder, or a schema of its own in the
/// throw-away PostgreSQL cluster. Removed again at destruction.
class TestDatabase {
 public:
  /// Empty when the back end cannot be used here; `why` says why, `missing` tells a machine without
  /// PostgreSQL or nginx (skip) from a cluster that should have been there (fail).
  static std::unique_ptr<TestDatabase> Create(Backend backend, std::string& why, bool& missing);
  ~TestDatabase();

  const std::string& uri() const { return uri_; }
  const std::filesystem::path& folder() const { return folder_; }
  bool behindNginx() const { return behindNginx_; }

 private:
  TestDatabase() = default;
  bool behindNginx_ = false;
  std::string uri_;
  std::filesystem::path folder_;
  std::string adminUri_;
  std::string schema_;
};

/// A test run once per back end, with a fresh database; skipped, with the reason, on a machine
/// without PostgreSQL.
class BackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  std::unique_ptr<TestDatabase> database_;
};

/// Monday 2026-03-02 00:00:00 UTC, the start of ISO week 10.
constexpr int64_t kMonday = 1772409600;

struct HttpReply {
  int status = 0;
  std::string body;
};

/// nginx with the shipped site in front of servers on 127.0.0.1 (tests/server/nginx_front);
/// stopped at destruction.
class NginxFront {
 public:
  /// Empty, with `error` saying why, when nginx did not start.
  static std::unique_ptr<NginxFront> Start(const TestDatabase& database, const std::vector<int>& upstreams,
                                           std::string& error);
  ~NginxFront();
  int port() const { return port_; }

 private:
  NginxFront() = default;
  std::filesystem::path dir_;
  int port_ = 0;
};

/// The real binary on a free port of 127.0.0.1 against `database`, rate limits off, with
/// `options` added; killed at destruction unless stopped before.
class ServerProcess {
 public:
  /// port() is 0, with `error` saying why, when it did not start.
  ServerProcess(const TestDatabase& database, const std::vector<std::string>& options, std::string& error);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  /// Sends `signal` and waits for the process; its wait status.
  int Kill(int signal);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

/// The server as the game sees it, run in this process: one, or two behind nginx when the
/// database says so, both on this one clock.
class TestServer {
 public:
  /// `adjust` may change the settings before the servers start.
  TestServer(const TestDatabase& database, const std::function<void(Settings&)>& adjust = {});
  ~TestServer();

  HttpReply Post(const std::string& script, const std::string& body);
  HttpReply Get(const std::string& path);
  /// A post sent to one of the servers directly, past nginx.
  HttpReply PostTo(size_t server, const std::string& script, const std::string& body);
  /// Stops one of the servers, as a crash or a restart would.
  void StopServer(size_t server);

  /// The port the game talks to: nginx's when there is one.
  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
  size_t servers() const { return apps_.size(); }
  ManualClock& clock() { return clock_; }
  Store& store() { return apps_.front()->store(); }
  const Settings& settings() const { return settings_; }

 private:
  void Shutdown();

  ManualClock clock_{kMonday};
  Settings settings_;
  std::vector<std::unique_ptr<App>> apps_;
  std::vector<std::thread> serving_;
  std::unique_ptr<NginxFront> nginx_;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
};

/// Folder of the built server: its avatars/, daily_pool.json and store_links.json.
std::filesystem::path ServerFilesDir();

/// A score post body as the game sends it.
std::string ScoreBody(const std::string& device, const std::string& name, int64_t score, int64_t scoreWeek,
                      const std::string& country = "US", const std::string& avatar = "Null");

/// `text` with every character that is not a letter or digit percent-encoded.
std::string Encode(const std::string& text);

}  // namespace vt::server::testing
