// The start-up load and the saves of the player data.

#include "localization/language_tables.h"
#include "progression/task_data.h"
#include "tests/core/core_fixture.h"

#include <array>
#include <csignal>
#include <random>
#include <sys/wait.h>

namespace vt::test {
namespace {

class PlayerDataTest : public CoreTest {};

TEST_F(PlayerDataTest, FirstLaunchGivesTheStartingTotalsAndStampsTheDay) {
  Modules.LoadDataSave();
  EXPECT_EQ(Modules.totalCoin, 0);
  EXPECT_EQ(Modules.totalKey, 0) << "the load default replaces the static 10";
  EXPECT_EQ(Modules.totalSkis, 5);
  EXPECT_EQ(Modules.totalHeadStart, 0);
  EXPECT_EQ(Modules.totalScore, 100);
  EXPECT_EQ(Modules.codeHeroUse, "001");
  EXPECT_EQ(Modules.codeSkisUse, "003");
  EXPECT_EQ(Modules.listSkisUnlock, (std::vector<std::string>{"003", "018"}));
  EXPECT_EQ(Modules.listHeroTrial, (std::vector<std::string>{"xxx", "002", "003", "004", "007"}));
  EXPECT_TRUE(Modules.listIDLike.empty());
  EXPECT_EQ(Modules.gameGuide, "YES");
  EXPECT_TRUE(Modules.newMissions);
  EXPECT_TRUE(Modules.newChallenge);
  EXPECT_EQ(SaveLoadData::khoaBiMat, "a1b2c");
  EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "23;12;2026");
  for (const std::string& key : store->Keys()) {
    if (key == "SaveVersionCode" || (key.size() > 2 && key.substr(key.size() - 2) == "mh")) continue;
    EXPECT_TRUE(store->HasKey(key + "mh")) << key << " has no check copy";
  }
  // The same day again: nothing new.
  Restart();
  EXPECT_FALSE(Modules.newMissions);
  EXPECT_FALSE(Modules.newChallenge);
  // A new day resets the invite cap.
  Modules.coinMaxInvite = 10;
  Modules.SaveCheckInviteFB();
  device::SetNowOverride(device::LocalDateTime{2026, 12, 24, 8, 0, 0, 4});
  Restart();
  EXPECT_TRUE(Modules.newMissions);
  EXPECT_EQ(Modules.coinMaxInvite, 5000);

  Modules.allowHoverbike = true;
  ResetModulesToDefaults();
  Modules.allowHoverbike = true;
  SaveLoadData::ResetKey();
  OpenStore();
  Modules.LoadDataSave();
  EXPECT_EQ(Modules.totalHeadStart, 3);
}

TEST_F(PlayerDataTest, SavedValuesComeBackAndTamperedOnesFallBack) {
  Modules.LoadDataSave();
  Modules.totalCoin = 4321;
  Modules.SaveCoin();
  Modules.totalScore = 2500.5f;  // ties to even
  Modules.SaveScore();
  Modules.listHeroUnlock = {"001", "004"};
  Modules.SaveListHeroUnlock();
  Modules.levelUpgradeMagnet = 7;
  Modules.SaveLevelMagnet();
  Modules.pointRunTerrain = -2.5f;
  Modules.SavePointRunTerrain();
  Modules.pointHeroTerrain = 0.0004f;
  Modules.SavePointHeroTerrain();
  Modules.listJetpackUnlock.clear();
  Modules.SaveListJetpackUnlock();
  Modules.listIDLike.clear();
  Modules.SaveListIDLike();
  Modules.bonusFirst = 1;
  Modules.totalWin = 3;
  Modules.SaveBonusWinFirst();
  EXPECT_EQ(store->GetString("SavePointRunTerrain"), "-2500");
  EXPECT_EQ(store->GetString("SavePointHeroTerrain"), "0");
  EXPECT_EQ(store->GetString("SaveScore"), "2500");

  Restart();
  EXPECT_EQ(Modules.totalCoin, 4321);
  EXPECT_EQ(Modules.totalScore, 2500);
  EXPECT_EQ(Modules.listHeroUnlock, (std::vector<std::string>{"001", "004"}));
  EXPECT_EQ(Modules.levelUpgradeMagnet, 7);
  EXPECT_FLOAT_EQ(Modules.pointRunTerrain, -2.5f);
  EXPECT_EQ(Modules.pointHeroTerrain, 0);
  EXPECT_EQ(Modules.listJetpackUnlock, (std::vector<std::string>{"001"})) << "an empty list reads back as the default";
  EXPECT_TRUE(Modules.listIDLike.empty());
  EXPECT_EQ(Modules.bonusFirst, 1);
  EXPECT_EQ(Modules.totalWin, 3);

  // A hand edit of the plain value is noticed at the next start.
  store->SetString("SaveCoin", "999999");
  store->Save();
  Restart();
  EXPECT_EQ(Modules.totalCoin, 0);
  EXPECT_EQ(Modules.levelUpgradeMagnet, 7);

  // The whole store copied to another device reads as a fresh install.
  device::SetUniqueIdentifierOverride("zz9y8x7w6v");
  Restart();
  EXPECT_EQ(Modules.levelUpgradeMagnet, 0);
  EXPECT_EQ(Modules.listHeroUnlock, (std::vector<std::string>{"001"}));
}

TEST_F(PlayerDataTest, ListsKeepEmptyElementsAndNegativeIntegersSurvive) {
  Modules.LoadDataSave();
  SaveLoadData::SaveData("SaveSkisUnlock", "003;018;", true);
  Modules.totalCoin = -40;
  Modules.SaveCoin();
  Restart();
  EXPECT_EQ(Modules.listSkisUnlock, (std::vector<std::string>{"003", "018", ""}));
  EXPECT_EQ(Modules.totalCoin, -40);
}

TEST_F(PlayerDataTest, ANewDataVersionClearsTheResumePointButTheHeroPoint) {
  Modules.LoadDataSave();
  Modules.indexTypeTerrain = 2;
  Modules.indexRunTerrain = 5;
  Modules.pointRunTerrain = 12.25f;
  Modules.pointHeroTerrain = 3.5f;
  Modules.listCodeTerrain = "A;B";
  Modules.SaveIndexTypeTerrain();
  Modules.SaveIndexRunTerrain();
  Modules.SavePointRunTerrain();
  Modules.SavePointHeroTerrain();
  Modules.SaveCodeRunTerrain();
  Restart();
  EXPECT_EQ(Modules.indexRunTerrain, 5);
  ResetModulesToDefaults();
  Modules.versionCode = 2;
  SaveLoadData::ResetKey();
  OpenStore();
  Modules.LoadDataSave();
  EXPECT_EQ(Modules.indexTypeTerrain, 0);
  EXPECT_EQ(Modules.indexRunTerrain, 0);
  EXPECT_EQ(Modules.pointRunTerrain, 0);
  EXPECT_EQ(Modules.listCodeTerrain, "");
  EXPECT_FLOAT_EQ(Modules.pointHeroTerrain, 3.5f);
  EXPECT_EQ(store->GetInt("SaveVersionCode"), 2);
}

TEST_F(PlayerDataTest, ShortRecordsReadTheirMissingPartsAsDefaults) {
  SaveLoadData::khoaBiMat = "a1b2c";  // as written by an earlier start on this device
  SaveLoadData::SaveData("SaveOldDay", "23;12", true);
  SaveLoadData::SaveData("SaveBonusWinFirst", "1", true);
  Modules.LoadDataSave();
  EXPECT_TRUE(Modules.newMissions) << "the missing year reads as 2000";
  EXPECT_EQ(Modules.bonusFirst, 1);
  EXPECT_EQ(Modules.bonusWin, 0);
  EXPECT_EQ(Modules.totalWin, 0);
}

TEST_F(PlayerDataTest, TheDeviceLanguageChoosesTheSlotOnceAndAHandPickedSlotComesBackAsItsTwin) {
  device::SetSystemLanguageOverride("Russian");
  Modules.LoadDataSave();
  EXPECT_EQ(Modules.indexLanguage, 1);
  EXPECT_EQ(Modules.autoCheckLang, 0);
  EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "RU");

  // The player picks the second English row; a later device language does not override it.
  Modules.indexLanguage = 10;
  Modules.SaveSettingValue();
  device::SetSystemLanguageOverride("Japanese");
  Restart();
  EXPECT_EQ(Modules.indexLanguage, 0);

  // An English device maps to "US", which is no slot: the choice is tried again next time.
  ResetModulesToDefaults();
  SaveLoadData::DeleteAllVar("");
  device::SetSystemLanguageOverride("English");
  Modules.LoadDataSave();
  EXPECT_EQ(Modules.indexLanguage, 0);
  EXPECT_EQ(Modules.autoCheckLang, 1);
  EXPECT_EQ(Modules.fbName, AllLanguages::topNoName[0]);
}

TEST_F(PlayerDataTest, TimeStampsThatNameNoDateReadAsNow) {
  Modules.SaveNewDateTime("GetKey");
  EXPECT_EQ(store->GetInt("GetKeyDay"), 23);
  const auto t = Modules.LoadOldDateTime("GetKey");
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.minute, 30);
  store->SetInt("GetKeyMonth", 2);
  store->SetInt("GetKeyDay", 30);
  device::SetNowOverride(device::LocalDateTime{2027, 1, 2, 3, 4, 5, 6});
  const auto bad = Modules.LoadOldDateTime("GetKey");
  EXPECT_EQ(bad.year, 2027);
  EXPECT_EQ(bad.day, 2);
  const auto missing = Modules.LoadOldDateTime("GetSkis");
  EXPECT_EQ(missing.second, 5) << "a missing part takes the current time";
}

// The task book's page and done flags a writer saves for its count `v`.
int TaskPageFor(int v) { return v % kTaskPageCount; }
std::array<int, kTaskPageSize> TaskFlagsFor(int v) {
  std::array<int, kTaskPageSize> flags{};
  for (int i = 0; i < kTaskPageSize; ++i) flags[i] = (v >> i) & 1;
  return flags;
}

// Writer processes save a rising coin total (with a hero list and the task book's page and
// flags that follow it) and report every save that returned; they are killed at random
// moments. No acknowledged value is ever lost and the store always loads.
TEST_F(PlayerDataTest, KilledGamesNeverLoseAReturnedSave) {
  std::mt19937 rng(2026);
  int acknowledged = 0;
  for (int trial = 0; trial < 10; ++trial) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Restart();
      for (;;) {
        // The task book first: it always holds the saved total or the next one.
        TaskData::pageTask = TaskPageFor(Modules.totalCoin + 1);
        TaskData::listTask = TaskFlagsFor(Modules.totalCoin + 1);
        TaskData::SaveTaskData();
        Modules.totalCoin += 1;
        Modules.SaveCoin();
        Modules.listHeroUnlock = {"001", std::to_string(Modules.totalCoin)};
        Modules.SaveListHeroUnlock();
        const int v = Modules.totalCoin;
        if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(4);
      }
    }
    ::close(fds[1]);
    ::usleep(std::uniform_int_distribution<int>(3000, 50000)(rng));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    int v;
    while (::read(fds[0], &v, sizeof v) == sizeof v) acknowledged = v;
    ::close(fds[0]);
    Restart();
    EXPECT_GE(Modules.totalCoin, acknowledged) << "trial " << trial;
    EXPECT_LE(Modules.totalCoin, acknowledged + 1);
    // Each task key holds the total's save or the one after it, never a torn or lost one.
    const int total = Modules.totalCoin;
    EXPECT_TRUE(TaskData::pageTask == TaskPageFor(total) || TaskData::pageTask == TaskPageFor(total + 1))
        << "trial " << trial << ": page " << TaskData::pageTask << " with " << total;
    EXPECT_TRUE(TaskData::listTask == TaskFlagsFor(total) || TaskData::listTask == TaskFlagsFor(total + 1))
        << "trial " << trial << " with " << total;
    acknowledged = Modules.totalCoin;
  }
  EXPECT_GT(acknowledged, 0);
}

}  // namespace
}  // namespace vt::test
