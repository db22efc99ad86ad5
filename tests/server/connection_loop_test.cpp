// The event loop of the HTTP server on its own, over socket pairs: replies read too slowly,
// requests that find no worker, a client that closes its side after its request, and idle
// connections at the connection limit.

#include "server/connection_loop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

namespace vt::server {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kRequest = "GET /hold HTTP/1.1\r\nHost: a\r\n\r\n";
constexpr std::string_view kQuick = "GET /quick HTTP/1.1\r\nHost: a\r\n\r\n";

std::string Reply(std::string_view body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// Reads until the loop closes the connection or nothing comes for `quiet`.
std::string ReadAll(int fd, std::chrono::milliseconds quiet = 10s) {
  std::string text;
  char buffer[65536];
  for (pollfd p{fd, POLLIN, 0}; ::poll(&p, 1, static_cast<int>(quiet.count())) > 0;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// True when the loop closes `fd` without a word within 10 s.
bool ClosedSilently(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 10000) <= 0) return false;
  char c;
  return ::recv(fd, &c, 1, 0) <= 0;
}

// What one read finds within 10 s: a short reply arrives whole.
std::string ReadOnce(int fd) {
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 10000) <= 0) return "";
  const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
}

// A loop whose requests for /hold wait until Release(); every reply closes its connection
// unless keepAlive_ is set.
class LoopFixture : public ::testing::Test {
 protected:
  void Start(ConnectionLoopDef def, std::string replyBody = "ok") {
    loop_ = std::make_unique<ConnectionLoop>(
        def, addresses_,
        [this, replyBody](const Exchange& exchange) {
          ++served_;
          if (exchange.request.rfind("GET /hold", 0) == 0) {
            entered_.set_value();
            release_.wait();
          }
          return ReplyBytes{Reply(replyBody), !keepAlive_};
        },
        [](const Exchange&) { return std::string("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n"); });
  }
  void TearDown() override {
    Release();
    loop_.reset();
    for (int fd : clients_) ::close(fd);
  }

  // A connection handed to the loop; returns the client's end.
  int Connect() {
    int ends[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    loop_->Adopt(ends[0]);
    clients_.push_back(ends[1]);
    return ends[1];
  }
  static void Send(int fd, std::string_view bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // Sends a /hold request and waits until a worker holds it.
  void Hold() {
    Send(Connect(), kRequest);
    entered_.get_future().wait();
  }
  void Release() {
    if (!released_.exchange(true)) releaser_.set_value();
  }

  AddressSlots addresses_{0};
  std::unique_ptr<ConnectionLoop> loop_;
  std::vector<int> clients_;
  std::atomic<int> served_{0};
  std::promise<void> entered_;
  std::promise<void> releaser_;
  std::shared_future<void> release_ = releaser_.get_future().share();
  std::atomic<bool> released_{false};
  bool keepAlive_ = false;
};

TEST_F(LoopFixture, AReplyReadTooSlowlyIsCutOff) {
  ConnectionLoopDef def;
  def.replyDeadline = 100ms;
  def.replyRate = size_t{1} << 40;
  const std::string body(8 << 20, 'x');
  Start(def, body);
  const int fd = Connect();
  Send(fd, kQuick);
  // The client reads nothing for a while; what it finds afterwards ends short of the reply.
  std::this_thread::sleep_for(1s);
  const std::string received = ReadAll(fd);
  EXPECT_GT(received.size(), 0u);
  EXPECT_LT(received.size(), body.size());
}

TEST_F(LoopFixture, AFullQueueAnswers503AtOnce) {
  ConnectionLoopDef def;
  def.workers = 1;
  def.queueDepth = 1;
  def.queueWait = 60s;
  Start(def);
  Hold();
  const int first = Connect();
  const int second = Connect();
  Send(first, kQuick);
  Send(second, kQuick);
  // One of them waits in the queue, the other finds it full, both while the worker is held.
  pollfd ready[] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
  ASSERT_EQ(::poll(ready, 2, 10000), 1);
  const int refused = (ready[0].revents & POLLIN) ? first : second;
  EXPECT_EQ(ReadAll(refused).rfind("HTTP/1.1 503", 0), 0u);
  Release();
  EXPECT_EQ(ReadAll(refused == first ? second : first), Reply("ok"));
  EXPECT_EQ(served_, 2);
}

TEST_F(LoopFixture, ARequestThatWaitedTooLongIsAnswered503) {
  ConnectionLoopDef def;
  def.workers = 1;
  def.queueWait = 10ms;
  Start(def);
  Hold();
  const int waiting = Connect();
  Send(waiting, kQuick);
  std::this_thread::sleep_for(200ms);
  Release();
  EXPECT_EQ(ReadAll(waiting).rfind("HTTP/1.1 503", 0), 0u);
  EXPECT_EQ(served_, 1);
}

TEST_F(LoopFixture, ARequestFollowedByTheClientsCloseIsAnswered) {
  Start({});
  const int fd = Connect();
  Send(fd, kQuick);
  ::shutdown(fd, SHUT_WR);
  EXPECT_EQ(ReadAll(fd), Reply("ok"));
}

TEST_F(LoopFixture, APartialRequestIsCutOffAtItsDeadline) {
  ConnectionLoopDef def;
  def.requestDeadline = 100ms;
  Start(def);
  const int fd = Connect();
  Send(fd, kQuick.substr(0, 10));
  EXPECT_TRUE(ClosedSilently(fd));
  EXPECT_EQ(served_, 0);
}

TEST_F(LoopFixture, AtTheLimitTheLongestIdleConnectionGivesWay) {
  ConnectionLoopDef def;
  def.maxConnections = 2;
  def.keepAliveIdle = 60s;
  keepAlive_ = true;
  Start(def);
  const int oldest = Connect();
  Send(oldest, kQuick);
  ASSERT_EQ(ReadOnce(oldest), Reply("ok"));
  const int newer = Connect();
  Send(newer, kQuick);
  ASSERT_EQ(ReadOnce(newer), Reply("ok"));
  const int third = Connect();
  Send(third, kQuick);
  EXPECT_EQ(ReadOnce(third), Reply("ok"));
  EXPECT_TRUE(ClosedSilently(oldest));
  pollfd p{newer, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0);
}

}  // namespace
}  // namespace vt::server
