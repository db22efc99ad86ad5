// A server killed with SIGKILL in the middle of a load keeps every post it acknowledged.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/server/test_support.h"

extern char** environ;

namespace vt::server {
namespace {

using testing::Backend;
using testing::TestDatabase;

struct Child {
  pid_t pid = -1;
  int port = 0;
};

// Starts the real binary on a free port and waits for its "serving on" line.
Child Spawn(const TestDatabase& database, std::string& error) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error = "pipe failed";
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const std::string dataDir = database.folder().string();
  std::vector<std::string> args = {VT_SERVER_BINARY, "--listen",      "127.0.0.1:0",    "--data-dir",
                                   dataDir,           "--db",          database.uri(),   "--access-log",
                                   "off",             "--rate-address", "0",             "--rate-device",
                                   "0",               "--threads",     "16"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  Child child;
  const int rc = posix_spawn(&child.pid, VT_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    error = "cannot start " + std::string(VT_SERVER_BINARY);
    return {};
  }
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const std::string marker = "serving on 127.0.0.1:";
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
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    return {};
  }
  child.port = std::stoi(output.substr(at + marker.size()));
  return child;
}

using ServerKill = testing::BackendTest;

TEST_P(ServerKill, AcknowledgedPostsSurviveSigkill) {
  std::string error;
  const Child first = Spawn(*database_, error);
  ASSERT_GT(first.port, 0) << error;

  // Each device posts rising scores one after another, so at most its last post is unanswered
  // when the server dies. Device d's scores lie in [d * 1e6, (d + 1) * 1e6).
  constexpr int kDevices = 8;
  constexpr int64_t kRange = 1000000;
  std::array<std::atomic<int64_t>, kDevices> acknowledged{};
  std::atomic<bool> stop{false};
  std::vector<std::thread> load;
  for (int d = 0; d < kDevices; ++d) {
    load.emplace_back([&, d] {
      httplib::Client client("127.0.0.1", first.port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      for (int64_t n = 1; !stop && n < kRange; ++n) {
        const int64_t score = d * kRange + n;
        auto reply = client.Post("/Orbitpine/Quillrun/PostScoreFW.php",
                                 testing::ScoreBody("kill-" + std::to_string(d), "K", score, score),
                                 "application/x-www-form-urlencoded");
        if (!reply) break;
        if (reply->status == 200 && reply->body == "Done") acknowledged[d] = n;
      }
    });
  }
  // Readers as well, so the kill also lands among board reads.
  for (int r = 0; r < 2; ++r) {
    load.emplace_back([&] {
      httplib::Client client("127.0.0.1", first.port);
      client.set_tcp_nodelay(true);
      while (!stop && client.Post("/Orbitpine/Quillrun/GetScoreFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek",
                                  "application/x-www-form-urlencoded")) {
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  kill(first.pid, SIGKILL);
  waitpid(first.pid, nullptr, 0);
  stop = true;
  for (auto& thread : load) thread.join();

  int64_t total = 0;
  for (const auto& n : acknowledged) total += n;
  ASSERT_GT(total, 50) << "too little load reached the server before the kill";
  std::printf("%lld posts acknowledged before the kill\n", static_cast<long long>(total));

  const Child second = Spawn(*database_, error);
  ASSERT_GT(second.port, 0) << error;
  httplib::Client client("127.0.0.1", second.port);
  for (int d = 0; d < kDevices; ++d) {
    const int64_t floor = d * kRange + acknowledged[d];
    auto reply = client.Post("/Orbitpine/Quillrun/GetScoreRankFW.php",
                             "table=useFerrowisp&limit=15&order=Score&minScore=" + std::to_string(floor) +
                                 "&maxScore=" + std::to_string((d + 1) * kRange),
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    // One row: the device, at its last acknowledged score or the one after it that was in flight.
    ASSERT_EQ(std::count(reply->body.begin(), reply->body.end(), '\n'), 0) << reply->body;
    ASSERT_NE(reply->body, "null") << "device " << d << " lost acknowledged score " << floor;
    const size_t first = reply->body.find(';');
    const int64_t best = std::stoll(reply->body.substr(reply->body.find(';', first + 1) + 1));
    EXPECT_GE(best, floor);
    EXPECT_LE(best, floor + 1);
  }

  // And a SIGTERM ends it cleanly.
  kill(second.pid, SIGTERM);
  int status = 0;
  waitpid(second.pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

INSTANTIATE_TEST_SUITE_P(server, ServerKill, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace vt::server
