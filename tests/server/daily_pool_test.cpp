// The daily pool the service ships agrees with the game's content: as many mission item kinds
// and the same letters, so that every set it hands out can be shown, spawned and finished.

#include "server/daily_sets.h"
#include "tests/server/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace vt::server {
namespace {

using nlohmann::json;

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  return json::parse(in, nullptr, false);
}

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("VT_SOURCE_DIR");
  return dir ? dir : ".";
}

TEST(server_daily_pool, ShippedPoolUsesExactlyTheGamesItemKindsAndLetters) {
  const json content = ReadJson(SourceDir() / "assets/prefabs/items/daily_content.json");
  ASSERT_TRUE(content.is_object());
  const json& lists = content.at("components").at(0);
  ASSERT_EQ(lists.at("type"), "MissionsContent");
  std::string letters;
  for (const json& letter : lists.at("listChallenge")) letters += letter.at("value").get<std::string>();
  const int kinds = static_cast<int>(lists.at("listMissions").size());

  const json pool = ReadJson(testing::ServerFilesDir() / "daily_pool.json");
  EXPECT_EQ(pool.at("missionItemKinds").get<int>(), kinds);
  EXPECT_EQ(pool.at("challengeLetters").get<std::string>(), letters);

  // Every kind and letter the pool names is one of them (the pool's own check), and the pool
  // offers each kind at least once.
  const DailySets sets = DailySets::Load(testing::ServerFilesDir() / "daily_pool.json");
  std::vector<bool> offered(static_cast<std::size_t>(kinds), false);
  for (const json& m : pool.at("missions")) offered.at(m.at("item").get<std::size_t>()) = true;
  for (int kind = 0; kind < kinds; ++kind) EXPECT_TRUE(offered[static_cast<std::size_t>(kind)]) << "item kind " << kind;
  EXPECT_EQ(sets.MissionCount(), pool.at("missions").size());
}

}  // namespace
}  // namespace vt::server
