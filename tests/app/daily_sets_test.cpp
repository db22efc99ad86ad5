// The daily mission and challenge against the service, the game run as a process: a new day's
// sets are fetched and taken, a run finishes the mission and its reward is paid once and saved;
// fetching again the same day offers nothing, and the next day offers the next mission.

#include "tests/app/game_process.h"
#include "tests/server/test_support.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace vt {
namespace {

namespace fs = std::filesystem;

// Two sets of each, so that the next day always brings the other one. A mission of one item
// and a challenge of one four-letter word, both met by the bot's run (the track shows the next
// letter needed, and the bot takes pick-ups in its way).
constexpr const char* kPool = R"({"seed": 3, "missionItemKinds": 5, "challengeLetters": "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
  "missions": [{"id": "m1", "item": 1, "count": 1, "reward": 3, "amount": 2},
               {"id": "m2", "item": 4, "count": 1, "reward": 3, "amount": 2}],
  "challenges": [{"id": "c1", "word": "QUIZ", "reward": 0, "min": 700, "max": 701},
                 {"id": "c2", "word": "JAZZ", "reward": 0, "min": 800, "max": 801}]})";

constexpr int64_t kDay = 24 * 3600;

class DailySetsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    bool missing = false;
    database = server::testing::TestDatabase::Create(server::testing::Backend::Sqlite, why, missing);
    ASSERT_TRUE(database) << why;
    dir = database->folder() / "game";
    fs::create_directories(dir);
    const fs::path pool = database->folder() / "daily_pool.json";
    std::ofstream(pool) << kPool;
    service = std::make_unique<server::testing::TestServer>(
        *database, [&](server::Settings& s) { s.dailyPool = pool; });
    // Midday, so that the service's day stays the same while the test runs.
    service->clock().SetSeconds(server::testing::kMonday + kDay / 2);
  }

  struct Played {
    nlohmann::json state;
    std::string output;
  };
  Played Play(int seconds, bool autoplay) {
    const fs::path dump = dir / "state.json";
    const app_test::GameResult r = app_test::RunGame(
        std::string("--headless --seed 5 --seconds ") + std::to_string(seconds) +
        (autoplay ? " --autoplay" : "") + " --server http://" + service->host() + " --data-dir " +
        (dir / "player").string() + " --dump-state " + dump.string());
    EXPECT_EQ(r.status, 0) << r.output;
    Played p;
    p.output = r.output;
    std::ifstream in(dump);
    p.state = nlohmann::json::parse(in, nullptr, false);
    return p;
  }
  static std::string Text(const nlohmann::json& s, const char* key) { return s.value(key, std::string("?")); }

  std::unique_ptr<server::testing::TestDatabase> database;
  std::unique_ptr<server::testing::TestServer> service;
  fs::path dir;
};

TEST_F(DailySetsRunTest, ARunFinishesTheDaysSetsWhichPayOnceAndComeBackOnlyTheNextDay) {
  // The first start of a day: both sets are fetched and taken while the menu waits (a run
  // started before the service answers would count for no set).
  const Played fetched = Play(30, false);
  ASSERT_TRUE(fetched.state.is_object());
  const std::string mission = Text(fetched.state, "dataMissionsNew");
  const std::string challenge = Text(fetched.state, "dataChallengeUse");
  ASSERT_EQ(mission.substr(0, 9), "20260302;") << fetched.state.dump() << fetched.output;
  ASSERT_EQ(challenge.substr(0, 9), "20260302;");

  // The bot's run finishes the mission, which pays its two head starts, and the challenge,
  // which pays its 700 diamonds.
  const Played first = Play(240, true);
  ASSERT_TRUE(first.state.is_object());
  EXPECT_EQ(Text(first.state, "dataMissionsOld"), mission) << "the mission was completed\n" << first.output;
  EXPECT_EQ(Text(first.state, "dataMissionsUse"), "");
  EXPECT_EQ(Text(first.state, "dataChallengeOld"), challenge) << "the challenge was completed";
  EXPECT_EQ(Text(first.state, "dataChallengeUse"), "");
  const int headStarts = first.state["totalHeadStart"].get<int>();
  const int diamonds = first.state["totalCoin"].get<int>();
  EXPECT_GE(headStarts, 2);
  EXPECT_GE(diamonds, 700);

  // The same day: the service hands out the same sets, which are not taken again, and nothing
  // more is paid.
  const Played again = Play(3, false);
  for (const char* key : {"dataMissionsUse", "dataMissionsNew", "dataChallengeUse", "dataChallengeNew"})
    EXPECT_EQ(Text(again.state, key), "") << key << ": nothing on offer";
  EXPECT_EQ(Text(again.state, "dataMissionsOld"), mission);
  EXPECT_EQ(Text(again.state, "dataChallengeOld"), challenge);
  EXPECT_EQ(again.state["totalHeadStart"].get<int>(), headStarts) << "saved, and not paid again";
  EXPECT_EQ(again.state["totalCoin"].get<int>(), diamonds);
  EXPECT_EQ(again.state["rewardPopup"], -1);

  // The next day the other mission and the other challenge are on offer and taken.
  service->clock().SetSeconds(server::testing::kMonday + kDay + kDay / 2);
  const Played next = Play(3, false);
  const std::string nextMission = Text(next.state, "dataMissionsUse");
  const std::string nextChallenge = Text(next.state, "dataChallengeUse");
  EXPECT_EQ(nextMission.substr(0, 9), "20260303;") << next.state.dump();
  EXPECT_NE(nextMission.substr(9), mission.substr(9));
  EXPECT_EQ(nextChallenge.substr(0, 9), "20260303;");
  EXPECT_NE(nextChallenge.substr(9), challenge.substr(9));
  EXPECT_EQ(next.state["totalHeadStart"].get<int>(), headStarts);
}

}  // namespace
}  // namespace vt
