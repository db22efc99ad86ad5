/*
 * Gives tests throw-away back ends: a database from TestDatabase, then either App objects on
 * threads in this process or the server binary as a child, with nginx in front where asked. The
 * database's address, folder and nginx flag flow into the settings or the command line, and the
 * port that comes back is the one to talk to. Servers and nginx keep files in the database's
 * folder, so they have to be destroyed before it. Setup failures travel back as text, and the
 * missing flag decides between a skipped and a failed test.
 */
#include "tests/server/test_support.h"

#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

extern char** environ;

namespace vt::server::testing {
namespace {

struct PostgresEnvironment {
  std::string uri;
  std::string missing;
  std::string error;
};

// scripts/test starts the cluster and leaves its address in the build folder; VT_PG_URI in the
// environment takes precedence.
PostgresEnvironment ReadPostgresEnvironment() {
  PostgresEnvironment env;
  // An empty variable counts as unset; a filled one returns before the file is opened.
  if (const char* uri = std::getenv("VT_PG_URI"); uri && *uri) {
    env.uri = uri;
    return env;
  }
  std::ifstream in(std::filesystem::path(VT_BUILD_DIR) / "server-postgresql.env");
  if (!in) {
    env.missing = "no PostgreSQL cluster: run the suite through scripts/test (its hook starts one) or set VT_PG_URI";
    return env;
  }
  std::string line;
  while (std::getline(in, line)) {
    // Splits at the first equals sign only, because a URI may hold more of them:
    // VT_PG_URI=x?user=t gives the value x?user=t.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "VT_PG_URI") env.uri = value;
    if (key == "VT_PG_MISSING") env.missing = "PostgreSQL binaries not found: " + value;
    if (key == "VT_PG_ERROR") env.error = value;
  }
  return env;
}

// Opens a connection of its own for one statement. Only PGRES_COMMAND_OK counts as success, so a
// query that returns rows would be reported as failed.
bool RunSql(const std::string& uri, const std::string& statement, std::string& error) {
  PGconn* conn = PQconnectdb(uri.c_str());
  bool ok = PQstatus(conn) == CONNECTION_OK;
  if (ok) {
    PGresult* result = PQexec(conn, statement.c_str());
    ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
  }
  // Copied before PQfinish, which frees the message along with the connection.
  if (!ok) error = PQerrorMessage(conn);
  PQfinish(conn);
  return ok;
}

// tests/server/nginx_front runs nginx with the shipped site; its exit status 3 means no nginx.
std::string RunNginxFront(const std::string& arguments, int& status) {
  const std::string command = std::string("'") + VT_NGINX_FRONT + "' " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return "";
  }
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int rc = pclose(pipe);
  status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return output;
}

bool NginxInstalled() {
  int status = 0;
  RunNginxFront("check", status);
  return status == 0;
}

// The process id separates test programs running side by side, the counter separates calls within
// one, and the random part guards against leftovers of an earlier process with the same id. A name
// such as vt_4711_0_52318 can go unquoted into SQL, paths and URIs.
std::string UniqueName() {
  static std::atomic<int> counter{0};
  std::random_device random;
  return "vt_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(random() % 100000);
}

}  // namespace

std::string BackendName(Backend backend) {
  switch (backend) {
    case Backend::Sqlite:
      return "sqlite";
    case Backend::Postgres:
      return "postgresql";
    case Backend::PostgresBehindNginx:
      break;
  }
  return "postgresql_behind_nginx";
}

std::unique_ptr<TestDatabase> TestDatabase::Create(Backend backend, std::string& why, bool& missing) {
  missing = false;
  // The constructor is private, so make_unique cannot reach it. From here on an early return
  // destroys the object, which also removes its folder.
  std::unique_ptr<TestDatabase> db(new TestDatabase);
  db->folder_ = std::filesystem::temp_directory_path() / UniqueName();
  std::filesystem::create_directories(db->folder_);
  if (backend == Backend::Sqlite) {
    db->uri_ = "sqlite:" + (db->folder_ / "velvetrack.db").string();
    return db;
  }
  if (backend == Backend::PostgresBehindNginx) {
    if (!NginxInstalled()) {
      why = "nginx not found (install the nginx package): the tests behind nginx are skipped";
      missing = true;
      return nullptr;
    }
    db->behindNginx_ = true;
  }
  const PostgresEnvironment env = ReadPostgresEnvironment();
  // Checked before the address, with missing left false, so a recorded cluster error fails the
  // test instead of skipping it.
  if (!env.error.empty()) {
    why = env.error;
    return nullptr;
  }
  if (env.uri.empty()) {
    why = env.missing;
    missing = true;
    return nullptr;
  }
  // A schema per test keeps tests that run at the same time apart.
  db->schema_ = UniqueName();
  db->adminUri_ = env.uri;
  if (!RunSql(env.uri, "CREATE SCHEMA " + db->schema_, why)) return nullptr;
  // %3D is an encoded equals sign, which libpq decodes, so every connection opened with this
  // address starts in the test's own schema and unqualified table names land there. An address
  // that already has a query part gets the option after an ampersand.
  db->uri_ = env.uri + (env.uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + db->schema_;
  return db;
}

TestDatabase::~TestDatabase() {
  // schema_ is empty for SQLite, or when Create gave up before naming one. Errors are swallowed,
  // and remove_all takes an error_code, because an exception leaving a destructor would end the
  // test program.
  if (!schema_.empty()) {
    std::string ignored;
    RunSql(adminUri_, "DROP SCHEMA " + schema_ + " CASCADE", ignored);
  }
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}

void BackendTest::SetUp() {
  std::string why;
  bool missing = false;
  database_ = TestDatabase::Create(GetParam(), why, missing);
  if (!database_ && missing) GTEST_SKIP() << "SKIPPED, " << why;
  ASSERT_TRUE(database_) << why;
}

std::filesystem::path ServerFilesDir() { return VT_SERVER_FILES_DIR; }

TestServer::TestServer(const TestDatabase& database, const std::function<void(Settings&)>& adjust) {
  settings_.listenPort = 0;
  settings_.dataDir = database.folder();
  settings_.database = database.uri();
  settings_.databasePool = 4;
  settings_.threads = 8;
  settings_.avatarDir = ServerFilesDir() / "avatars";
  settings_.dailyPool = ServerFilesDir() / "daily_pool.json";
  settings_.storeLinks = ServerFilesDir() / "store_links.json";
  settings_.package = database.folder() / "terrainsdata";
  {
    std::ofstream package(settings_.package, std::ios::binary);
    package << "track package bytes";
  }
  settings_.accessLog = "off";
  settings_.perAddress = {};
  settings_.perDevice = {};
  // As deployed: the servers see nginx's connections and take the client from its header.
  settings_.trustForwardedFor = database.behindNginx();
  // Runs after the defaults above, so a test can override them, and before the loop below reads
  // them.
  if (adjust) adjust(settings_);

  const size_t count = database.behindNginx() ? 2 : 1;
  std::string upstreams;
  for (size_t i = 0; i < count; ++i) {
    std::vector<std::string> warnings;
    Content content = LoadContent(settings_, warnings);
    DailySets daily = DailySets::Load(settings_.dailyPool);
    StoreOptions options;
    options.poolSize = settings_.databasePool;
    apps_.push_back(std::make_unique<App>(settings_, OpenStore(settings_.database, options), std::move(content),
                                          std::move(daily), clock_));
    if (!apps_.back()->Bind()) throw std::runtime_error("cannot bind the test server");
    // The thread holds the App's own address: a second push_back may move the unique_ptrs in
    // apps_, but not the App they own.
    App* app = apps_.back().get();
    serving_.emplace_back([app] { app->Run(); });
    upstreams += " " + std::to_string(app->port());
  }
  port_ = apps_.front()->port();
  if (database.behindNginx()) {
    std::vector<int> ports;
    for (const auto& app : apps_) ports.push_back(app->port());
    std::string error;
    nginx_ = NginxFront::Start(database, ports, error);
    // A constructor that throws gets no destructor call, so the threads are stopped and joined
    // here; destroying a joinable std::thread calls std::terminate.
    if (!nginx_) {
      Shutdown();
      throw std::runtime_error(error);
    }
    port_ = nginx_->port();
  }
  client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client_->set_keep_alive(true);
  client_->set_tcp_nodelay(true);
}

TestServer::~TestServer() { Shutdown(); }

// Takes things down from the outside in: client, nginx, then servers. Threads must be joined
// before serving_ is cleared, and apps_ goes last because the threads run on its objects. A second
// call finds empty containers.
void TestServer::Shutdown() {
  client_.reset();
  nginx_.reset();
  for (size_t i = 0; i < apps_.size(); ++i) StopServer(i);
  serving_.clear();
  apps_.clear();
}

namespace {

HttpReply ReplyOf(const httplib::Result& result) {
  if (!result) return {-1, "transport error: " + httplib::to_string(result.error())};
  return {result->status, result->body};
}

HttpReply PostScript(httplib::Client& client, const std::string& script, const std::string& body) {
  return ReplyOf(client.Post(("/Orbitpine/Quillrun/" + script).c_str(), body, "application/x-www-form-urlencoded"));
}

}  // namespace

HttpReply TestServer::Post(const std::string& script, const std::string& body) {
  return PostScript(*client_, script, body);
}

HttpReply TestServer::PostTo(size_t server, const std::string& script, const std::string& body) {
  httplib::Client direct("127.0.0.1", apps_.at(server)->port());
  return PostScript(direct, script, body);
}

std::unique_ptr<NginxFront> NginxFront::Start(const TestDatabase& database, const std::vector<int>& upstreams,
                                              std::string& error) {
  std::unique_ptr<NginxFront> front(new NginxFront);
  front->dir_ = database.folder() / ("nginx-" + UniqueName());
  std::string arguments = "start '" + front->dir_.string() + "' 0";
  for (int port : upstreams) arguments += " " + std::to_string(port);
  int status = 0;
  // The script's output is read as the port. atoi gives 0 for empty or non-numeric text, which the
  // check below catches. Returning null destroys front, and that sends the stop command for the
  // same folder.
  front->port_ = std::atoi(RunNginxFront(arguments, status).c_str());
  if (status != 0 || front->port_ <= 0) {
    error = "nginx did not start (see " + front->dir_.string() + "/error.log)";
    return nullptr;
  }
  return front;
}

NginxFront::~NginxFront() {
  int status = 0;
  RunNginxFront("stop '" + dir_.string() + "'", status);
}

ServerProcess::ServerProcess(const TestDatabase& database, const std::vector<std::string>& options,
                             std::string& error) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error = "pipe failed";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> args = {VT_SERVER_BINARY, "--listen",     "127.0.0.1:0",    "--data-dir",
                                   database.folder().string(), "--db", database.uri(), "--access-log",
                                   "off",             "--rate-address", "0",          "--rate-device",
                                   "0",               "--threads",    "16"};
  args.insert(args.end(), options.begin(), options.end());
  // These pointers lead into the strings of args, so args must not change until posix_spawn has
  // returned.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, VT_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // If the parent kept this write end, read would not report end of file after the child died, and
  // the loop would wait for its deadline.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    pid_ = -1;
    error = "cannot start " + std::string(VT_SERVER_BINARY);
    return;
  }
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const std::string marker = "serving on 127.0.0.1:";
  // The comma after the marker proves that the port is complete: for port 41873 one read may end
  // after 41.
  while (output.find(marker) == std::string::npos || output.find(',', output.find(marker)) == std::string::npos) {
    pollfd fd{pipeFds[0], POLLIN, 0};
    if (std::chrono::steady_clock::now() > deadline || poll(&fd, 1, 1000) < 0) break;
    char buffer[512];
    const ssize_t n = fd.revents ? read(pipeFds[0], buffer, sizeof buffer) : 0;
    if (fd.revents && n <= 0) break;
    output.append(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0)));
  }
  close(pipeFds[0]);
  const size_t at = output.find(marker);
  if (at == std::string::npos) {
    error = "the server did not start: " + output;
    Kill(SIGKILL);
    return;
  }
  port_ = std::stoi(output.substr(at + marker.size()));
}

ServerProcess::~ServerProcess() { Kill(SIGKILL); }

int ServerProcess::Kill(int signal) {
  // kill with pid -1 would signal every process it may reach. Resetting pid_ below turns a later
  // call, such as the destructor's, into a no-op. waitpid blocks, so the signal has to be one that
  // ends the process.
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

// The App stays in apps_, so indexes and servers() do not change; joinable() lets Shutdown come
// here again for a server stopped earlier.
void TestServer::StopServer(size_t server) {
  apps_.at(server)->Stop();
  if (serving_.at(server).joinable()) serving_[server].join();
}

HttpReply TestServer::Get(const std::string& path) { return ReplyOf(client_->Get(path.c_str())); }

std::string Encode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // unsigned char keeps bytes above 127 from turning negative, which isalnum and the table index
  // could not take. A space becomes %20, and é, two bytes in UTF-8, becomes %C3%A9.
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string ScoreBody(const std::string& device, const std::string& name, int64_t score, int64_t scoreWeek,
                      const std::string& country, const std::string& avatar) {
  // country goes in unencoded, unlike the other texts, so the caller passes it form-ready.
  return "table=useFerrowisp&idUser=" + Encode(device) + "&name=" + Encode(name) + "&avatar=" + Encode(avatar) +
         "&score=" + std::to_string(score) + "&scoreWeek=" + std::to_string(scoreWeek) + "&country=" + country +
         "&win=0&lose=0&fail=0";
}

}  // namespace vt::server::testing
