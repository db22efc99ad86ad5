// The daily mission and challenge in a run: counting, the panels, stale letters, and the one
// payment when a set is completed.

#include "core/save_load_data.h"
#include "online/daily_sets.h"
#include "progression/challenge_progress.h"
#include "progression/missions_progress.h"
#include "tests/progression/daily_fixture.h"

namespace vt::test {
namespace {

// Plays the daily sets through the same calls a run makes: a reply is accepted, items or letters
// are collected, and the panels, totals and saved records are compared after each stage. Modules
// holds the record in play, the progress and the finished record, and the reset functions start a
// new run without dropping the set. Completing a set pays once, hides its panel and moves the
// record to the old slot, where it blocks the same reply.
constexpr const char* kMission = "20261223;m04;2;3;1;5";
// The last field is a range whose upper end is excluded, so 500,501 pays exactly 500 and the coin
// total can be checked without chance.
constexpr const char* kChallenge = "20261223;c01;RUN;0;500,501";

class DailyProgressTest : public DailyTest {
 protected:
  void SetUp() override {
    DailyTest::SetUp();
    Modules.LoadDataSave();
    // The reward popups outlive a single test, and the checks on the current and queued ones need
    // an empty start.
    ResetRewardPopups();
  }
  // A null record leaves that set out. A failed assertion here ends only this helper: the test is
  // marked as failed but its body runs on.
  void Accept(const char* mission, const char* challenge) {
    if (mission) ASSERT_TRUE(TakeMissionsReply(mission, Modules));
    if (challenge) ASSERT_TRUE(TakeChallengeReply(challenge, Modules));
  }
};

TEST_F(DailyProgressTest, AMissionCountsWithinOneRunAndPaysOnceWhenItsNumberIsReached) {
  Accept(kMission, nullptr);
  // Starting from 1 tells adding from overwriting: the mission pays 5 of reward kind 1, so the
  // total must become 6.
  Modules.totalKey = 1;
  CollectMissionItem();
  CollectMissionItem();
  EXPECT_TRUE(panelMissions->activeSelf());
  EXPECT_EQ(MissionsPanelText(), "2/3");
  EXPECT_EQ(panelMissions->FindDescendant("IconMissions")->GetComponent<Image>()->sprite.get(), items[2].icon.get());

  // Not finished in this run: the next run starts again from nothing, the mission stays.
  ResetMissions(Modules);
  EXPECT_EQ(Modules.runItemMissions, 0);
  EXPECT_EQ(Modules.dataMissionsUse, kMission);
  CollectMissionItem();
  CollectMissionItem();
  EXPECT_EQ(Modules.totalKey, 1) << "two of three in this run pay nothing";
  CollectMissionItem();

  EXPECT_EQ(Modules.totalKey, 6);
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "6");
  ASSERT_NE(CurrentRewardPopup(), nullptr);
  EXPECT_EQ(CurrentRewardPopup()->kind, 1);
  EXPECT_FALSE(panelMissions->activeSelf());
  EXPECT_TRUE(Modules.dataMissionsUse.empty());
  EXPECT_EQ(Modules.dataMissionsOld, kMission);
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "");
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissionsOld", true), kMission);

  // More items of the kind count for nothing now.
  CollectMissionItem();
  EXPECT_EQ(Modules.totalKey, 6);
  // The single popup is the current one, so the queue behind it stays empty.
  EXPECT_EQ(QueuedRewardPopups(), 0u);

  // The same record is no mission again today; on a new day it is.
  EXPECT_FALSE(TakeMissionsReply(kMission, Modules));
  // The finished record still matches the reply. This flag stands for the new day and lifts the
  // block.
  Modules.newMissions = true;
  EXPECT_TRUE(TakeMissionsReply(kMission, Modules));
}

TEST_F(DailyProgressTest, LettersCountInTheWordsOrderAndStaleOnesAreIgnored) {
  Accept(nullptr, kChallenge);
  TaskData::pageTask = 1;
  // The payment is measured against the loaded total, which need not be zero.
  const int coins = Modules.totalCoin;
  // A letter counts only if its position is the next one missing from the word. Position 0 is
  // taken once and refused the second time, and 1 is refused before R but accepted after it. An
  // empty panel list means that the panel is not compared in that step.
  const struct {
    int position;
    bool taken;
    std::vector<std::pair<std::string, bool>> panel;
  } steps[] = {
      {1, false, {}},  // ahead of the word
      {0, true, {{"R", true}, {"U", false}, {"N", false}}},
      {0, false, {{"R", true}, {"U", false}, {"N", false}}},  // spawned before R was taken
      {-1, false, {{"R", true}, {"U", false}, {"N", false}}},
      {1, true, {{"R", true}, {"U", true}, {"N", false}}},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(CollectChallengeLetter(s.position), s.taken) << s.position;
    if (!s.panel.empty()) EXPECT_EQ(PanelLetters(), s.panel) << s.position;
  }
  EXPECT_TRUE(panelChallenge->activeSelf());
  EXPECT_EQ(Modules.totalCoin, coins);

  // Position 2 is the last letter of RUN, so this one call takes the letter, pays and closes the
  // challenge.
  EXPECT_TRUE(CollectChallengeLetter(2));
  EXPECT_EQ(Modules.totalCoin, coins + 500);
  EXPECT_TRUE(Done(17)) << "the task for a challenge completed";
  EXPECT_FALSE(panelChallenge->activeSelf());
  EXPECT_TRUE(Modules.dataChallengeUse.empty());
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataChallengeOld", true), kChallenge);
  EXPECT_FALSE(CollectChallengeLetter(3)) << "no challenge is in play";
  EXPECT_FALSE(TakeChallengeReply(kChallenge, Modules)) << "completed today";
}

// Five letters are drawn first, then a word of two. Any of the earlier letter objects still active
// would show up in PanelLetters, which skips inactive ones.
TEST_F(DailyProgressTest, ThePanelFollowsALongerOrShorterWordWithoutLeftovers) {
  Accept(nullptr, "20261223;c05;SWIPE;0;500,501");
  UpdateValueChallenge();
  EXPECT_EQ(PanelLetters().size(), 5u);
  // The record is replaced directly, without a reply, so ResetChallenge has to read the new word
  // from it before the panel is drawn again.
  Modules.dataChallengeUse = "20261224;c01;ON;0;500,501";
  ResetChallenge(Modules);
  UpdateValueChallenge();
  EXPECT_EQ(PanelLetters(), (std::vector<std::pair<std::string, bool>>{{"O", false}, {"N", false}}));
}

}  // namespace
}  // namespace vt::test
