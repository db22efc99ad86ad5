// The table of saved keys: its rows against the written key list, every field through a real
// store and back, the stored-integer parse and the state dump.

#include "core/saved_keys.h"
#include "core/state_dump.h"
#include "engine/base/strings.h"
#include "tests/core/core_fixture.h"

#include <climits>

namespace vt::test {
namespace {

class SavedKeysTest : public CoreTest {};

std::string NameOf(const SavedKey& row) {
  if (*row.key) return row.key;
  switch (row.step) {
    case LoadStep::deviceKey: return "(device key)";
    case LoadStep::deviceLanguage: return "(device language)";
    case LoadStep::defaultName: return "(default name)";
    case LoadStep::taskBook: return "(task book)";
    default: return "(?)";
  }
}

// The keys and steps of the start-up load in their order, with the text a read falls back to
// on a fresh install. Written out by hand: a typo, a swap or a changed default in the table
// fails here.
TEST_F(SavedKeysTest, TheTableIsTheWrittenLoadOrder) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"(device key)", ""},
      {"SaveScore", "100"},
      {"SaveCoin", "0"},
      {"SaveKey", "0"},
      {"SaveSkis", "5"},
      {"SaveHeadStart", "0"},
      {"SaveScoreBooster", "0"},
      {"SaveSpinWheel", "0"},
      {"SaveBuyDoubleCoin", "1"},
      {"SaveBuyStarterPack", "1"},
      {"SaveBodyHero", "001"},
      {"SaveSkisHero", "003"},
      {"SaveJetpackHero", "001"},
      {"SaveBoatHero", "001"},
      {"SaveLevelRocket", "0"},
      {"SaveLevelPower", "0"},
      {"SaveLevelMagnet", "0"},
      {"SaveLevelXPoint", "0"},
      {"SaveLevelCable", "0"},
      {"SaveLevelJetBall", "0"},
      {"SaveLevelSkis", "0"},
      {"SaveLevelDouble", "0"},
      {"SaveHeroUnlock", "001"},
      {"SaveSkisUnlock", "003;018"},
      {"SaveJetpackUnlock", "001"},
      {"SaveBoatUnlock", "001"},
      {"SaveHeroTrial", "xxx;002;003;004;007"},
      {"SaveSkisTrial", "xxx;007;008;011;015"},
      {"SaveJetpackTrial", "xxx;008"},
      {"SaveBoatTrial", "xxx"},
      {"SaveIDLike", ""},
      {"SaveBonusFacebook", "No"},
      {"SaveCheckLanguage", "1"},
      {"SaveSetLanguage", "EN"},
      {"SaveSetVolumeBG", "1"},
      {"SaveSetVolumeAT", "1"},
      {"SaveReducedEffect", "1"},
      {"SaveSkyEffect", ""},
      {"SaveSensitivity", "92"},
      {"SaveCountryEnemy", "1"},
      {"SaveCurvedWorld", "1"},
      {"SaveRateGame", "0"},
      {"SaveCheckInviteFB", "5000"},
      {"(device language)", ""},
      {"(default name)", ""},
      {"SaveVersionCode", "0"},
      {"SaveIndexTypeTerrain", "0"},
      {"SaveIndexRunTerrain", "0"},
      {"SavePointRunTerrain", "0"},
      {"SavePointHeroTerrain", "0"},
      {"SaveCodeRunTerrain", ""},
      {"SaveGameGuide", "YES"},
      {"SaveOldDay", "1;1;2000"},
      {"SaveDataMissions", ""},
      {"SaveDataChallenge", ""},
      {"SaveDataMissionsOld", ""},
      {"SaveDataChallengeOld", ""},
      {"SaveBonusWinFirst", "0;0;0"},
      {"SaveTaskPage", "0"},
      {"SaveTaskList", "0;0;0;0;0;0;0;0;0;0"},
      {"SaveTask95", "0"},
      {"SaveTask114", "0"},
      {"ShowDownBoat", "0"},
      {"SaveTypeWeekReward", "0"},
      {"SaveLastWeek", "-1"},
      {"SaveStatusGetReward", "0,0,0"},
  };
  std::vector<std::pair<std::string, std::string>> actual;
  std::vector<std::string> plain;
  for (const SavedKey& row : SavedKeys()) {
    actual.emplace_back(NameOf(row), FallbackText(row, Modules));
    if (row.storage == SavedStorage::plainInteger) plain.push_back(row.key);
  }
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(plain, (std::vector<std::string>{"SaveVersionCode", "ShowDownBoat"}));
  Modules.allowHoverbike = true;
  EXPECT_EQ(FallbackText(*FindSavedKey("SaveHeadStart"), Modules), "3");
}

// Every field of the table set away from its default, written by the save operations the game
// calls, read back by a new process.
TEST_F(SavedKeysTest, EveryFieldComesBackThroughTheStore) {
  Modules.LoadDataSave();  // stamps today, so that the next start keeps the invite cap
  const nlohmann::json loaded = DumpPlayerState();
  int n = 0;
  for (const SavedKey& row : SavedKeys()) {
    ++n;
    std::visit(
        [&](auto member) {
          using Member = decltype(member);
          if constexpr (std::is_same_v<Member, int ModulesData::*>) {
            // Slot 1 is a language the game offers; any other field takes a distinct number.
            Modules.*member = row.format == SavedFormat::languageCode ? 1 : 100 + n;
          } else if constexpr (std::is_same_v<Member, float ModulesData::*>) {
            Modules.*member = row.format == SavedFormat::point ? -(100 + n) - 0.25f : 100.0f + n;
          } else if constexpr (std::is_same_v<Member, std::string ModulesData::*>) {
            Modules.*member = "t" + std::to_string(n) + ";x-1.5";
          } else if constexpr (std::is_same_v<Member, std::vector<std::string> ModulesData::*>) {
            Modules.*member = {"a" + std::to_string(n), "", "b"};
          } else if constexpr (std::is_same_v<Member, IntRecord>) {
            for (int i = 0; i < 3; ++i) Modules.*(member.parts[i]) = 100 * (i + 1) + n;
          }
        },
        row.member);
  }
  const nlohmann::json written = DumpPlayerState();

  using Save = void (ModulesClass::*)();
  for (Save save :
       {&ModulesClass::SaveScore, &ModulesClass::SaveCoin, &ModulesClass::SaveKey, &ModulesClass::SaveSkis,
        &ModulesClass::SaveHeadStart, &ModulesClass::SaveScoreBooster, &ModulesClass::SaveSpinWheel,
        &ModulesClass::SaveBuyDoubleCoin, &ModulesClass::SaveBuyStarterPack, &ModulesClass::SaveBodyHero,
        &ModulesClass::SaveSkisHero, &ModulesClass::SaveJetpackHero, &ModulesClass::SaveBoatHero,
        &ModulesClass::SaveLevelRocket, &ModulesClass::SaveLevelPower, &ModulesClass::SaveLevelMagnet,
        &ModulesClass::SaveLevelXPoint, &ModulesClass::SaveLevelCable, &ModulesClass::SaveLevelJetBall,
        &ModulesClass::SaveLevelSkis, &ModulesClass::SaveLevelDouble, &ModulesClass::SaveListHeroUnlock,
        &ModulesClass::SaveListSkisUnlock, &ModulesClass::SaveListJetpackUnlock, &ModulesClass::SaveListBoatUnlock,
        &ModulesClass::SaveListHeroTrial, &ModulesClass::SaveListSkisTrial, &ModulesClass::SaveListJetpackTrial,
        &ModulesClass::SaveListBoatTrial, &ModulesClass::SaveListIDLike, &ModulesClass::SaveGameGuide,
        &ModulesClass::SaveDataMissions, &ModulesClass::SaveDataChallenge, &ModulesClass::SaveDataMissionsOld,
        &ModulesClass::SaveDataChallengeOld, &ModulesClass::SaveRateGame, &ModulesClass::SaveCheckLanguage,
        &ModulesClass::SaveCheckInviteFB, &ModulesClass::SaveIndexTypeTerrain, &ModulesClass::SaveIndexRunTerrain,
        &ModulesClass::SavePointRunTerrain, &ModulesClass::SavePointHeroTerrain, &ModulesClass::SaveCodeRunTerrain,
        &ModulesClass::SaveBonusFacebook, &ModulesClass::SaveBonusWinFirst, &ModulesClass::SaveSettingValue})
    (Modules.*save)();
  // No save operation of Modules writes the boat hint; the character writes it. The weekly
  // reward claim is written by the reward record's reader.
  for (const char* key : {"ShowDownBoat", "SaveTypeWeekReward", "SaveLastWeek", "SaveStatusGetReward"})
    SaveRow(*FindSavedKey(key), Modules);

  Restart();
  const nlohmann::json read = DumpPlayerState();
  for (const SavedKey& row : SavedKeys()) {
    if (!*row.field) continue;
    for (const std::string& field : Split(row.field, ';')) {
      if (row.step == LoadStep::notRead) {
        EXPECT_EQ(read[field], loaded[field]) << row.key << " is written but never read";
        EXPECT_FALSE(SaveLoadData::LoadData(row.key, true).empty()) << row.key;
      } else {
        EXPECT_EQ(read[field], written[field]) << row.key << " -> " << field;
      }
    }
  }
}

TEST_F(SavedKeysTest, PlainIntegerKeysAreKnownByName) {
  const std::pair<const char*, bool> cases[] = {
      {"ShowDownBoat", true}, {"SaveVersionCode", true}, {"SaveTotalUseGame", true}, {"SaveBootGame", true},
      {"AssetVersion", false}, {"GetKeyYear", true},      {"GetSkisSecond", true},   {"GetKey", false},
      {"GetKeyDays", false},  {"GetCoinDay", false},     {"SaveCoin", false},       {"SaveOldDay", false},
      {"CodeCountry", false}, {"", false},
  };
  for (const auto& [key, plain] : cases) EXPECT_EQ(IsPlainIntegerKey(key), plain) << key;
  for (const char* key : {"AssetVersion", "server"}) EXPECT_TRUE(IsPlainTextKey(key)) << key;
  EXPECT_FALSE(IsPlainTextKey("SaveCoin"));
  Modules.SaveNewDateTime("GetSkis");
  for (const char* part : kTimeStampParts) EXPECT_TRUE(store->HasKey(std::string("GetSkis") + part)) << part;
}

TEST_F(SavedKeysTest, StoredIntegersParseWithTheirSignAndWrap) {
  const std::pair<const char*, int> cases[] = {
      {"", 0},
      {"0", 0},
      {"-0", 0},
      {"0042", 42},
      {"-1", -1},
      {"2147483647", INT_MAX},
      {"-2147483647", -INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", INT_MIN},      // wraps
      {"4294967295", -1},           // wraps
      {"-4294967295", 1},           // wraps, then the sign
      {"4294967296", 0},            // wraps
      {"--5", -5},                  // every "-" of a negative text goes
      {"-5-0", -50},
      {"5-", 47},                   // no sign: "-" counts as its distance from "0"
      {"a", 49},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseStoredInt(text), value) << '"' << text << '"';

  // Through the load: the smallest coin total and the most negative point survive a restart.
  Modules.LoadDataSave();
  Modules.totalCoin = INT_MIN;
  Modules.SaveCoin();
  SaveLoadData::SaveData("SavePointRunTerrain", "-2147483648", true);
  Restart();
  EXPECT_EQ(Modules.totalCoin, INT_MIN);
  EXPECT_FLOAT_EQ(Modules.pointRunTerrain, -2147483.648f);
}

TEST_F(SavedKeysTest, TheDayStampHasNoLeadingZeros) {
  device::SetNowOverride(device::LocalDateTime{2027, 1, 2, 3, 4, 5, 6});
  Modules.LoadDataSave();
  EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "2;1;2027");
}

// Tests and tools read the dump by these names.
TEST_F(SavedKeysTest, TheDumpKeepsItsNames) {
  const nlohmann::json dump = DumpPlayerState();
  std::vector<std::string> names;
  for (const auto& [name, value] : dump.items()) names.push_back(name);
  std::vector<std::string> expected = {
      "totalCoin", "totalKey", "totalScore", "totalSkis", "totalHeadStart", "totalScoreBooster", "totalWheelSpin",
      "totalScratchCard", "buyDoubleCoins", "buyStarterPack", "bonusFirst", "bonusWin", "totalWin", "showDownBoat",
      "codeHeroUse", "codeSkisUse", "codeJetpackUse", "codeBoatUse", "listHeroUnlock", "listSkisUnlock",
      "listJetpackUnlock", "listBoatUnlock", "listHeroTrial", "listSkisTrial", "listJetpackTrial", "listBoatTrial",
      "listIDLike", "levelUpgradePower", "levelUpgradeMagnet", "levelUpgradeRocket", "levelUpgradeXPoint",
      "levelUpgradeCable", "levelUpgradeSkis", "levelUpgradeJetBall", "levelUpgradeDouble", "indexLanguage",
      "autoCheckLang", "volumeBackground", "volumeAction", "reducedEffect", "skyEffect", "valueSensitivity",
      "countryEnemy", "curvedWorld", "clickRate", "coinMaxInvite", "bonusFacebook", "gameGuide", "fbName",
      "indexTypeTerrain", "indexRunTerrain", "pointRunTerrain", "pointHeroTerrain", "listCodeTerrain", "newMissions",
      "newChallenge", "dataMissionsUse", "dataChallengeUse", "dataMissionsOld", "dataChallengeOld",
      "pageTask", "listTask", "countVar", "newTaskPage", "messageTask", "messageRemid", "lastMessageTask",
      "listTaskBox", "pageTaskShow", "rewardPopup",
      // What the web service returned.
      "typeWeekReward", "lastWeek", "statusGetReward", "fbNameEnemy", "fbHighScore", "fbAvatarEnemy", "scoreTop",
      "linkIconTop", "codeCountryTop", "dataMissionsNew", "dataChallengeNew", "listTextRequire", "totalItemMissions",
      "linkStoreNow"};
  // How the last run ended, and the run's rivals.
  for (const char* name : {"endedRun", "endedBy", "totalScoreNow", "winRunning"}) expected.push_back(name);
  // What the runner picked up.
  expected.push_back("itemsPicked");
  // Where the game is: the page shown, its dialogs, the game's state and the time scale.
  for (const char* name : {"page", "dialogs", "statusGame", "timeScale"}) expected.push_back(name);
  // The daily mission's and challenge's progress in the run.
  for (const char* name : {"indexItemMissions", "runItemMissions", "listTextColect", "totalBonusChallenge"})
    expected.push_back(name);
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace vt::test
