// Two servers on one PostgreSQL database behind nginx, as deployed: what one server does is
// seen by the other, and one that stops leaves the other serving.

#include <gtest/gtest.h>

#include "server/protocol.h"
#include "tests/server/test_support.h"

namespace vt::server {
namespace {

using testing::Backend;
using testing::kMonday;
using testing::ScoreBody;
using testing::TestDatabase;
using testing::TestServer;

constexpr const char* kWorld = "table=useFerrowisp&limit=15&order=ScoreWeek";

class BehindNginx : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    bool missing = false;
    database_ = TestDatabase::Create(Backend::PostgresBehindNginx, why, missing);
    if (!database_ && missing) GTEST_SKIP() << "SKIPPED, " << why;
    ASSERT_TRUE(database_) << why;
    server_ = std::make_unique<TestServer>(*database_);
    ASSERT_EQ(server_->servers(), 2u);
  }
  std::string Record(const std::string& device) { return server_->store().FindRecord(device).value_or("?"); }
  std::string RewardRecord(const std::string& device) { return "table=WeeklyReward&myID=" + device; }

  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<TestServer> server_;
};

TEST_F(BehindNginx, TheWeekIsFrozenOnceByTwoServers) {
  TestServer& s = *server_;
  s.clock().SetSeconds(kMonday + 1000);
  for (const auto& [device, score] : {std::pair{"dev-a", 300}, {"dev-b", 200}, {"dev-c", 100}}) {
    ASSERT_EQ(s.Post("PostScoreFW.php", ScoreBody(device, device, score, score)).body, "Done");
  }
  s.clock().SetSeconds(kMonday + 604800 + kFreezeDelaySeconds);
  const std::string leaders = Record("dev-a") + "," + Record("dev-b") + "," + Record("dev-c");

  // The first server freezes the week, and first place collects there.
  EXPECT_EQ(s.PostTo(0, "GetToperFW.php", RewardRecord("dev-a")).body, "10;" + leaders + ";0,0,0;" + Record("dev-a"));
  EXPECT_EQ(s.PostTo(0, "PostToperFW.php", "table=WeeklyReward&week=10&sttoper=1,0,0").body, "Done");
  // The second sees the rollover on its own first request: a new week, and the record as the
  // first left it, paid place and all.
  EXPECT_EQ(s.PostTo(1, "GetScoreFW.php", kWorld).body, "null");
  EXPECT_EQ(s.PostTo(1, "GetToperFW.php", RewardRecord("dev-a")).body, "10;" + leaders + ";1,0,0;" + Record("dev-a"));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Post("GetToperFW.php", RewardRecord("dev-b")).body, "10;" + leaders + ";1,0,0;" + Record("dev-b"));
  }
}

TEST_F(BehindNginx, OneServerStoppedLeavesTheOtherServing) {
  TestServer& s = *server_;
  ASSERT_EQ(s.Post("PostScoreFW.php", ScoreBody("dev-a", "A", 100, 100)).body, "Done");
  s.StopServer(0);
  for (int i = 0; i < 4; ++i) {
    const std::string device = "dev-" + std::to_string(i);
    EXPECT_EQ(s.Post("PostScoreFW.php", ScoreBody(device, "B", 50 + i, 50 + i)).body, "Done");
    EXPECT_EQ(s.Post("GetScoreFW.php", kWorld).body.substr(0, 2), "A;");
  }
}

}  // namespace
}  // namespace vt::server
