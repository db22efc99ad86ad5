// The game against its web service, both as shipped: velvetrack-server on SQLite and the game
// headless with --server, driven by recorded input. A run starts, its score reaches the world
// board, and the rivals the service returned are in the run. A service that is not there leaves
// the game playing as it does without one, and one that never answers does not hold it back.

#include "engine/net/http.h"
#include "tests/app/game_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vt {
namespace {

namespace fs = std::filesystem;

const std::string kScripts = "/Orbitpine/Quillrun/";

using app_test::GameResult;
using app_test::ServiceProcess;
using app_test::SilentPort;

// An English system: the player's country is guessed as "US".
const char* kEnglish = "LC_ALL=en_US.UTF-8";

std::string Post(const ServiceProcess& service, const std::string& script, const HttpRequest::Fields& fields) {
  auto request = HttpRequest::PostForm(service.url() + kScripts + script, fields);
  EXPECT_TRUE(Http::Instance().WaitFor(*request, 10)) << script;
  EXPECT_EQ(request->error(), "") << script;
  return request->text();
}

class OnlineRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vt-online-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* root = std::getenv("VT_SOURCE_DIR");
    replay = fs::path(root ? root : ".") / "tests" / "replays" / "one_minute_run.txt";
    ASSERT_TRUE(fs::exists(replay)) << replay;
  }
  void TearDown() override { fs::remove_all(dir); }

  /// The recorded minute, then half a minute without input: the run ends on the track, which
  /// posts its score, and the menu that follows reads the boards again.
  nlohmann::json Play(const std::string& server, const std::string& name) {
    const fs::path dump = dir / (name + ".json");
    const GameResult r = app_test::RunGame("--headless --seed 1 --device-id 5c0ffee5 --input " + replay.string() +
                                              " --seconds 90 --server " + server + " --data-dir " +
                                              (dir / name).string() + " --dump-state " + dump.string(),
                                          kEnglish);
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
  }

  fs::path dir;
  fs::path replay;
};

TEST_F(OnlineRunTest, ARunsScoreReachesTheWorldBoardAndTheServicesRivalsAreInTheRun) {
  ServiceProcess service(dir / "service");
  ASSERT_GT(service.port(), 0) << service.log();
  // Another player of the same country, well ahead this week.
  ASSERT_EQ(Post(service, "PostScoreFW.php", {{"table", "useFerrowisp"}, {"idUser", "a7a7a7a7a7"}, {"name", "Rival"},
                                             {"avatar", "Null"}, {"score", "50000"}, {"scoreWeek", "40000"},
                                             {"country", "US"}, {"win", "0"}, {"lose", "0"}, {"fail", "0"}}),
            "Done");

  const nlohmann::json s = Play(service.url(), "player");
  ASSERT_TRUE(s.is_object());
  const double best = s["bestRunScore"].get<double>();
  ASSERT_GT(best, 100) << "the replay started a run and kept it going";
  ASSERT_GE(s["totalScore"].get<double>(), best);

  // The world board, read back from the service: the run's score is the player's weekly score.
  const std::string board = Post(
      service, "GetScoreFW.php", {{"table", "useFerrowisp"}, {"limit", "15"}, {"order", "ScoreWeek"}});
  bool found = false;
  std::istringstream rows(board);
  for (std::string row; std::getline(rows, row);) {
    std::vector<std::string> c;
    std::istringstream cols(row);
    for (std::string col; std::getline(cols, col, ';');) c.push_back(col);
    ASSERT_GE(c.size(), 9u) << row;
    if (c[0] != s["fbName"].get<std::string>()) continue;
    found = true;
    EXPECT_EQ(std::stoll(c[3]), std::llround(best)) << row;
    EXPECT_EQ(c[8], "US") << row;
  }
  EXPECT_TRUE(found) << board;

  // The rivals of the run: the other player first (the run chases the list from its end).
  ASSERT_FALSE(s["fbNameEnemy"].empty()) << s.dump();
  EXPECT_EQ(s["fbNameEnemy"][0], "Rival");
  EXPECT_EQ(s["fbHighScore"][0], 40000);
  EXPECT_EQ(s["fbNameEnemy"].size(), s["fbHighScore"].size());
  // The week's leader and the daily sets came too.
  EXPECT_EQ(s["scoreTop"], 40000);
  EXPECT_FALSE(s["dataMissionsUse"].get<std::string>().empty()) << "the day's mission is taken at once";
  EXPECT_FALSE(s["dataChallengeUse"].get<std::string>().empty());
}

// The game's content without the service's requester: the game as it plays with no service.
fs::path OfflineContent(const fs::path& dir) {
  const char* root = std::getenv("VT_SOURCE_DIR");
  const fs::path source = root ? root : ".";
  const fs::path content = dir / "offline";
  fs::create_directories(content);
  fs::copy(source / "assets", content / "assets", fs::copy_options::recursive);
  fs::copy(source / "localization", content / "localization", fs::copy_options::recursive);
  const fs::path scene = content / "assets" / "scenes" / "main_game.json";
  std::ifstream in(scene);
  nlohmann::json main = nlohmann::json::parse(in);
  in.close();
  auto& objects = main["objects"];
  const auto before = objects.size();
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [](const nlohmann::json& o) { return o.value("name", "") == "ListResources"; }),
                objects.end());
  EXPECT_EQ(objects.size(), before - 1);
  std::ofstream(scene) << main.dump();
  return content;
}

TEST_F(OnlineRunTest, AServiceThatIsNotThereLeavesTheGamePlayingAsOffline) {
  SilentPort closed;
  closed.Close();
  const nlohmann::json refused = Play(closed.url(), "refused");
  ASSERT_TRUE(refused.is_object());
  ::setenv("VT_CONTENT_DIR", OfflineContent(dir).c_str(), 1);
  const nlohmann::json offline = Play(closed.url(), "offline");
  ::unsetenv("VT_CONTENT_DIR");
  ASSERT_TRUE(offline.is_object());
  EXPECT_EQ(refused["stateHash"], offline["stateHash"]);
  EXPECT_EQ(refused["bestRunScore"], offline["bestRunScore"]);
  EXPECT_GT(refused["bestRunScore"].get<double>(), 100);
}

// While every request hangs the menu comes up and a run starts within 20 s of game time.
TEST_F(OnlineRunTest, AServiceThatNeverAnswersDoesNotHoldBackTheFirstRun) {
  SilentPort silent;
  const GameResult r = app_test::RunGame(
      "--headless --seed 1 --autoplay --seconds 20 --server " + silent.url() + " --data-dir " + (dir / "d").string(),
      kEnglish);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("runs started: "), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("runs started: 0"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace vt
