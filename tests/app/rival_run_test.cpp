// The run's rivals as a player meets them: velvetrack-server with three players of the
// player's country ahead on the week's board, and the game headless with the bot, which passes
// them one by one, nearest first, until it leads the country.

#include "engine/net/http.h"
#include "tests/app/game_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vt {
namespace {

namespace fs = std::filesystem;

// An English system: the player's country is guessed as "US".
const char* kEnglish = "LC_ALL=en_US.UTF-8";

TEST(RivalRun, TheBotPassesTheCountrysRivalsInOrderAndLeadsTheCountry) {
  const fs::path dir = fs::temp_directory_path() / ("vt-rivals-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  app_test::ServiceProcess service(dir / "service");
  ASSERT_GT(service.port(), 0) << service.log();
  const struct {
    const char* id;
    const char* name;
    int scoreWeek;
    const char* country;
  } players[] = {{"a1a1a1a1a1", "Ada", 900, "US"},
                 {"b2b2b2b2b2", "Bo", 600, "US"},
                 {"c3c3c3c3c3", "Cy", 300, "US"},
                 // The world's leader, out of reach.
                 {"d4d4d4d4d4", "Dag", 50000, "DE"}};
  for (const auto& r : players) {
    const std::string week = std::to_string(r.scoreWeek);
    auto request = HttpRequest::PostForm(service.url() + "/Orbitpine/Quillrun/PostScoreFW.php",
                                         {{"table", "useFerrowisp"}, {"idUser", r.id}, {"name", r.name},
                                          {"avatar", "Null"}, {"score", week}, {"scoreWeek", week},
                                          {"country", r.country}, {"win", "0"}, {"lose", "0"}, {"fail", "0"}});
    ASSERT_TRUE(Http::Instance().WaitFor(*request, 10));
    ASSERT_EQ(request->text(), "Done") << r.name;
  }

  const fs::path dump = dir / "state.json";
  const app_test::GameResult game = app_test::RunGame(
      "--headless --seed 3 --autoplay --seconds 90 --server " + service.url() + " --data-dir " +
          (dir / "player").string() + " --dump-state " + dump.string(),
      kEnglish);
  ASSERT_EQ(game.status, 0) << game.output;

  // Passed one at a time, the nearest first.
  std::vector<std::string> passed;
  for (std::size_t at = 0; (at = game.output.find("passed rival ", at)) != std::string::npos;) {
    at += std::string("passed rival ").size();
    passed.push_back(game.output.substr(at, game.output.find(' ', at) - at));
  }
  EXPECT_EQ(passed, (std::vector<std::string>{"Cy", "Bo", "Ada"})) << game.output;

  std::ifstream in(dump);
  const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(state.is_object()) << game.output;
  EXPECT_TRUE(state["fbNameEnemy"].empty()) << state["fbNameEnemy"];
  EXPECT_TRUE(state["fbHighScore"].empty());
  EXPECT_EQ(state["totalScoreNow"], 900) << "the last rival was the target";
  EXPECT_EQ(state["winRunning"], 3) << "every rival of the country passed";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vt
