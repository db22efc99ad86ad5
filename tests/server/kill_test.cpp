// A server killed with SIGKILL in the middle of a load keeps every post it acknowledged.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/server/test_support.h"

namespace vt::server {
namespace {

using testing::Backend;
using testing::ServerProcess;

using ServerKill = testing::BackendTest;

TEST_P(ServerKill, AcknowledgedPostsSurviveSigkill) {
  std::string error;
  ServerProcess first(*database_, {}, error);
  ASSERT_GT(first.port(), 0) << error;

  // Each device posts rising scores one after another, so at most its last post is unanswered
  // when the server dies. Device d's scores lie in [d * 1e6, (d + 1) * 1e6).
  constexpr int kDevices = 8;
  constexpr int64_t kRange = 1000000;
  std::array<std::atomic<int64_t>, kDevices> acknowledged{};
  std::atomic<bool> stop{false};
  std::vector<std::thread> load;
  for (int d = 0; d < kDevices; ++d) {
    load.emplace_back([&, d] {
      httplib::Client client("127.0.0.1", first.port());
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
      httplib::Client client("127.0.0.1", first.port());
      client.set_tcp_nodelay(true);
      while (!stop && client.Post("/Orbitpine/Quillrun/GetScoreFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek",
                                  "application/x-www-form-urlencoded")) {
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  first.Kill(SIGKILL);
  stop = true;
  for (auto& thread : load) thread.join();

  int64_t total = 0;
  for (const auto& n : acknowledged) total += n;
  ASSERT_GT(total, 50) << "too little load reached the server before the kill";
  std::printf("%lld posts acknowledged before the kill\n", static_cast<long long>(total));

  ServerProcess second(*database_, {}, error);
  ASSERT_GT(second.port(), 0) << error;
  httplib::Client client("127.0.0.1", second.port());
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
  const int status = second.Kill(SIGTERM);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

INSTANTIATE_TEST_SUITE_P(server, ServerKill, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace vt::server
