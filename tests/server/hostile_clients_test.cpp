// Clients that hold connections: tricklers, idle keep-alive connections, many connections from
// one address, and a stop while they are there; a client that sends two requests at once; and
// a request that finds no thread free in time. The HTTP side is the same on both back ends, so
// these run against SQLite, but for the last, which needs a database that can be made to wait.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/server/test_support.h"

namespace vt::server {
namespace {

using namespace std::chrono_literals;
using testing::Backend;
using testing::TestDatabase;
using testing::TestServer;
using Clock = std::chrono::steady_clock;

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True when the server closes `fd` within `limit` (it never sends anything to these clients).
bool ClosedWithin(int fd, std::chrono::milliseconds limit) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) return false;
  char c;
  return ::recv(fd, &c, 1, 0) <= 0;
}

// Sends a board read one byte every `gap`, never finishing its headers, until the server cuts
// the connection off.
class Trickler {
 public:
  Trickler(int port, std::chrono::milliseconds gap) : fd_(Connect(port)) {
    thread_ = std::thread([this, gap] {
      const std::string request = "POST /Orbitpine/Quillrun/GetScoreFW.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " +
                                  std::string(4000, 'a');
      for (size_t i = 0; fd_ >= 0 && i < request.size() && !stop_; ++i) {
        if (::send(fd_, &request[i], 1, MSG_NOSIGNAL) != 1 || ClosedWithin(fd_, gap)) {
          cutOff_ = true;
          return;
        }
      }
    });
  }
  ~Trickler() {
    stop_ = true;
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  /// Waits until the server has cut this client off, at most `limit`.
  bool CutOffWithin(std::chrono::milliseconds limit) const {
    const auto until = Clock::now() + limit;
    while (!cutOff_ && Clock::now() < until) std::this_thread::sleep_for(10ms);
    return cutOff_;
  }

 private:
  int fd_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> cutOff_{false};
  std::thread thread_;
};

using Tricklers = std::vector<std::unique_ptr<Trickler>>;

// `count` tricklers, given a moment to take up the server's threads.
Tricklers StartTricklers(int port, int count) {
  Tricklers tricklers;
  for (int i = 0; i < count; ++i) tricklers.push_back(std::make_unique<Trickler>(port, 100ms));
  std::this_thread::sleep_for(200ms);
  return tricklers;
}

// A small server for tricklers, all of them on 127.0.0.1.
std::function<void(Settings&)> Small(int threads, std::chrono::milliseconds deadline) {
  return [=](Settings& s) {
    s.threads = threads;
    s.requestDeadline = deadline;
    s.shutdownGrace = 200ms;
    s.connectionsPerAddress = 0;
  };
}

class HostileClients : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    bool missing = false;
    database_ = TestDatabase::Create(Backend::Sqlite, why, missing);
    ASSERT_TRUE(database_) << why;
  }
  std::unique_ptr<TestServer> Start(const std::function<void(Settings&)>& adjust) {
    return std::make_unique<TestServer>(*database_, adjust);
  }
  std::unique_ptr<TestDatabase> database_;
};

int HealthStatus(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10, 0);
  const auto reply = client.Get("/healthz");
  return reply ? reply->status : -1;
}

TEST_F(HostileClients, TricklersAreCutOffAndReadsStillAnswer) {
  auto server = Start(Small(3, 600ms));
  const Tricklers tricklers = StartTricklers(server->port(), 6);
  EXPECT_EQ(HealthStatus(server->port()), 200);
  for (const auto& trickler : tricklers) EXPECT_TRUE(trickler->CutOffWithin(10s));
  EXPECT_EQ(server->Post("GetScoreFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek").body, "null");
}

TEST_F(HostileClients, ReadsDoNotWaitForTricklersToGiveWay) {
  auto server = Start(Small(3, 120s));
  // Twice as many tricklers as threads, none of them near its deadline: a thread only ever sees
  // a whole request, so the read is answered while every trickler is still connected.
  const Tricklers tricklers = StartTricklers(server->port(), 6);
  EXPECT_EQ(HealthStatus(server->port()), 200);
  EXPECT_EQ(server->Post("GetScoreFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek").body, "null");
  for (const auto& trickler : tricklers) EXPECT_FALSE(trickler->CutOffWithin(0ms));
}

TEST_F(HostileClients, IdleKeepAliveConnectionsHoldNoThread) {
  auto server = Start([](Settings& s) {
    s.threads = 2;
    s.keepAliveSeconds = 60;
  });
  std::vector<std::unique_ptr<httplib::Client>> idle;
  for (int i = 0; i < 2; ++i) {
    idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", server->port()));
    idle.back()->set_keep_alive(true);
    const auto reply = idle.back()->Get("/healthz");
    ASSERT_TRUE(reply && reply->status == 200);
  }
  // As many kept-alive connections as threads, idle: a third client is served all the same,
  // and so are the idle clients' next requests.
  EXPECT_EQ(HealthStatus(server->port()), 200);
  for (auto& client : idle) {
    const auto reply = client->Get("/healthz");
    EXPECT_TRUE(reply && reply->status == 200);
  }
}

TEST_F(HostileClients, OneAddressHoldsABoundedNumberOfConnections) {
  auto server = Start([](Settings& s) { s.connectionsPerAddress = 2; });
  const int first = Connect(server->port());
  const int second = Connect(server->port());
  std::this_thread::sleep_for(200ms);
  const int third = Connect(server->port());
  EXPECT_TRUE(ClosedWithin(third, 5000ms));
  EXPECT_FALSE(ClosedWithin(first, 0ms));
  ::close(first);
  ::close(second);
  ::close(third);
  // Once they are closed the address has its connections back.
  int status = -1;
  for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
    std::this_thread::sleep_for(20ms);
    status = HealthStatus(server->port());
  }
  EXPECT_EQ(status, 200);
}

TEST_F(HostileClients, StopDoesNotWaitForTricklers) {
  auto server = Start(Small(4, 120s));
  const Tricklers tricklers = StartTricklers(server->port(), 6);
  const auto start = Clock::now();
  server.reset();
  // Far below the request deadline the tricklers would otherwise be given.
  EXPECT_LT(Clock::now() - start, 30s);
  for (const auto& trickler : tricklers) EXPECT_TRUE(trickler->CutOffWithin(1s));
}

TEST_F(HostileClients, RequestsSentTogetherAreAllAnswered) {
  auto server = Start([](Settings& s) { s.keepAliveSeconds = 30; });
  const int fd = Connect(server->port());
  const std::string requests =
      "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
      "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(::send(fd, requests.data(), requests.size(), MSG_NOSIGNAL), static_cast<ssize_t>(requests.size()));
  std::string replies;
  char buffer[4096];
  for (pollfd p{fd, POLLIN, 0}; ::poll(&p, 1, 10000) > 0;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    replies.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  size_t answered = 0;
  for (size_t at = replies.find("HTTP/1.1 200"); at != std::string::npos; at = replies.find("HTTP/1.1 200", at + 1)) {
    ++answered;
  }
  EXPECT_EQ(answered, 2u) << replies;
}

TEST(HostileClientsOnPostgres, ARequestThatFindsNoThreadInTimeIsRefusedAndLogged) {
  std::string why;
  bool missing = false;
  const auto database = TestDatabase::Create(Backend::Postgres, why, missing);
  if (!database && missing) GTEST_SKIP() << "SKIPPED, " << why;
  ASSERT_TRUE(database) << why;
  const std::string log = (database->folder() / "access.log").string();
  auto server = std::make_unique<TestServer>(*database, [&](Settings& s) {
    s.threads = 1;
    s.accessLog = log;
  });
  // The only thread waits for a table another connection holds locked.
  PGconn* holder = PQconnectdb(database->uri().c_str());
  ASSERT_EQ(PQstatus(holder), CONNECTION_OK) << PQerrorMessage(holder);
  PQclear(PQexec(holder, "BEGIN; LOCK TABLE players, week_scores, weekly_rewards IN ACCESS EXCLUSIVE MODE"));
  struct Answer {
    int status = -1;
    std::string body, retryAfter;
  };
  const auto read = [&](Answer& out) {
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(30, 0);
    const auto reply = client.Post("/Orbitpine/Quillrun/GetScoreFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek",
                                   "application/x-www-form-urlencoded");
    if (reply) out = {reply->status, reply->body, reply->get_header_value("Retry-After")};
  };
  Answer held, queued;
  std::thread first([&] { read(held); });
  std::this_thread::sleep_for(300ms);
  std::thread second([&] { read(queued); });
  // Longer than a request may wait for a thread.
  std::this_thread::sleep_for(1500ms);
  PQclear(PQexec(holder, "COMMIT"));
  PQfinish(holder);
  first.join();
  second.join();
  // Whichever came second waited past its time; the other was served once the table was free.
  const Answer& refused = held.status == 503 ? held : queued;
  EXPECT_EQ((held.status == 503 ? queued : held).status, 200);
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.body, "null");
  EXPECT_EQ(refused.retryAfter, "1");
  server.reset();  // flushes the log
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("POST \"/Orbitpine/Quillrun/GetScoreFW.php\" 503 4 note=\"no thread free in time\""),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace vt::server
