// Two servers on one PostgreSQL database behind nginx, as deployed: what one server does is
// seen by the other, and one that stops leaves the other serving; in this process with a
// hand-moved clock, and as two processes of the real binary on the real clock.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <ctime>

#include "server/calendar.h"
#include "server/protocol.h"
#include "server/store.h"
#include "tests/server/test_support.h"

namespace vt::server {
namespace {

using testing::Backend;
using testing::HttpReply;
using testing::kMonday;
using testing::NginxFront;
using testing::ServerProcess;
using testing::ScoreBody;
using testing::TestDatabase;
using testing::TestServer;

// The form body of a world board read, shared by the tests in this process. An empty board is
// answered with "null".
constexpr const char* kWorld = "table=useFerrowisp&limit=15&order=ScoreWeek";

class BehindNginx : public ::testing::Test {
 protected:
  // A missing prerequisite skips the test, while any other failure to set up the database fails
  // it. The skip has to be tested first, or the assertion would fail on machines that merely lack
  // the programs.
  void SetUp() override {
    std::string why;
    bool missing = false;
    database_ = TestDatabase::Create(Backend::PostgresBehindNginx, why, missing);
    if (!database_ && missing) GTEST_SKIP() << "SKIPPED, " << why;
    ASSERT_TRUE(database_) << why;
  }
  // Not part of SetUp, because the last test runs real processes instead. The count is an EXPECT
  // since a fatal assertion cannot be used in a function that returns a value.
  TestServer& Start() {
    server_ = std::make_unique<TestServer>(*database_);
    EXPECT_EQ(server_->servers(), 2u);
    return *server_;
  }
  // Reads the store directly. A record that is not there becomes "?", which makes the comparison
  // fail instead of throwing.
  std::string Record(const std::string& device) { return server_->store().FindRecord(device).value_or("?"); }
  std::string RewardRecord(const std::string& device) { return "table=WeeklyReward&myID=" + device; }

  // The server is built on the database, so it is declared after it and destroyed before it.
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<TestServer> server_;
};

TEST_F(BehindNginx, TheWeekIsFrozenOnceByTwoServers) {
  TestServer& s = Start();
  s.clock().SetSeconds(kMonday + 1000);
  for (const auto& [device, score] : {std::pair{"dev-a", 300}, {"dev-b", 200}, {"dev-c", 100}}) {
    ASSERT_EQ(s.Post("PostScoreFW.php", ScoreBody(device, device, score, score)).body, "Done");
  }
  // Seven days in seconds plus the freeze delay: the old week is over and may now be frozen.
  s.clock().SetSeconds(kMonday + 604800 + kFreezeDelaySeconds);
  const std::string leaders = Record("dev-a") + "," + Record("dev-b") + "," + Record("dev-c");

  // The first server freezes the week, and first place collects there.
  EXPECT_EQ(s.PostTo(0, "GetToperFW.php", RewardRecord("dev-a")).body, "10;" + leaders + ";0,0,0;" + Record("dev-a"));
  // Marks first place as paid through server 0 only, so the 1,0,0 read from server 1 below must
  // have come through the shared database.
  EXPECT_EQ(s.PostTo(0, "PostToperFW.php", "table=WeeklyReward&week=10&sttoper=1,0,0").body, "Done");
  // The second sees the rollover on its own first request: a new week, and the record as the
  // first left it, paid place and all.
  EXPECT_EQ(s.PostTo(1, "GetScoreFW.php", kWorld).body, "null");
  EXPECT_EQ(s.PostTo(1, "GetToperFW.php", RewardRecord("dev-a")).body, "10;" + leaders + ";1,0,0;" + Record("dev-a"));
  // Repeated without naming a server, since the reply must be the same whichever one answers.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Post("GetToperFW.php", RewardRecord("dev-b")).body, "10;" + leaders + ";1,0,0;" + Record("dev-b"));
  }
}

TEST_F(BehindNginx, OneServerStoppedLeavesTheOtherServing) {
  TestServer& s = Start();
  ASSERT_EQ(s.Post("PostScoreFW.php", ScoreBody("dev-a", "A", 100, 100)).body, "Done");
  // dev-a's score was posted while both servers ran, so the board below also shows that it
  // outlives the stop.
  s.StopServer(0);
  for (int i = 0; i < 4; ++i) {
    // The new scores run from 50 to 53, below A's 100, so each board read must still begin with A.
    const std::string device = "dev-" + std::to_string(i);
    EXPECT_EQ(s.Post("PostScoreFW.php", ScoreBody(device, "B", 50 + i, 50 + i)).body, "Done");
    EXPECT_EQ(s.Post("GetScoreFW.php", kWorld).body.substr(0, 2), "A;");
  }
}

// Posts to one given port, which lets the caller choose a single server or nginx. A failed
// connection comes back as status -1 with a text that no expected body matches.
HttpReply PostToPort(int port, const std::string& script, const std::string& body) {
  httplib::Client client("127.0.0.1", port);
  const auto reply = client.Post(("/Orbitpine/Quillrun/" + script).c_str(), body, "application/x-www-form-urlencoded");
  if (!reply) return {-1, "transport error"};
  return {reply->status, reply->body};
}

TEST_F(BehindNginx, TwoServerProcessesFreezeLastWeekOnce) {
  const Calendar calendar;
  const int64_t now = std::time(nullptr);
  const int64_t week = calendar.WeekIndex(now);
  // The real clock cannot be moved, so in the first moments of a week, before the freeze delay and
  // 5 s more have passed, last week is not yet ready to be frozen.
  if (now - kFreezeDelaySeconds < calendar.WeekBegin(week) + 5) GTEST_SKIP() << "the week has only just begun";
  std::string error;
  ServerProcess first(*database_, {"--trust-forwarded-for"}, error);
  ASSERT_GT(first.port(), 0) << error;
  ServerProcess second(*database_, {"--trust-forwarded-for"}, error);
  ASSERT_GT(second.port(), 0) << error;
  const auto nginx = NginxFront::Start(*database_, {first.port(), second.port()}, error);
  ASSERT_TRUE(nginx) << error;

  // Last week's scores, as the servers would have stored them then.
  auto store = OpenStore(database_->uri(), {});
  // Written straight to the store with last week's index and a time 100 s into that week, because
  // a post through the servers would count for the current week.
  for (const auto& [device, score] : {std::pair{"dev-a", 300}, {"dev-b", 200}, {"dev-c", 100}}) {
    store->PostScore({device, device, "", "US", score, week - 1, score, 0, calendar.WeekBegin(week - 1) + 100});
  }
  const auto record = [&](const char* device) { return store->FindRecord(device).value_or("?"); };
  // The label depends on the day the test runs, unlike the fixed 10 of the hand-moved clock.
  const std::string label = std::to_string(calendar.WeekLabel(week - 1));
  const std::string head = label + ";" + record("dev-a") + "," + record("dev-b") + "," + record("dev-c") + ";";

  EXPECT_EQ(PostToPort(first.port(), "GetToperFW.php", "table=WeeklyReward&myID=dev-a").body,
            head + "0,0,0;" + record("dev-a"));
  EXPECT_EQ(PostToPort(first.port(), "PostToperFW.php", "table=WeeklyReward&week=" + label + "&sttoper=1,0,0").body,
            "Done");
  EXPECT_EQ(PostToPort(second.port(), "GetToperFW.php", "table=WeeklyReward&myID=dev-a").body,
            head + "1,0,0;" + record("dev-a"));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(PostToPort(nginx->port(), "GetToperFW.php", "table=WeeklyReward&myID=dev-b").body,
              head + "1,0,0;" + record("dev-b"));
  }
  for (ServerProcess* server : {&first, &second}) {
    // A process killed by the signal itself would fail WIFEXITED; each server has to handle
    // SIGTERM and exit with 0.
    const int status = server->Kill(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

}  // namespace
}  // namespace vt::server
