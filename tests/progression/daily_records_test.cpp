// The daily mission and challenge records as the game takes them: what it cannot play is a
// failed load, what it takes is parsed into the run's state.

#include "core/save_load_data.h"
#include "online/daily_sets.h"
#include "tests/progression/daily_fixture.h"

#include <set>

namespace vt::test {
namespace {

using DailyRecordsTest = DailyTest;

// After the first two fields, a mission record holds the item kind, the item total, the bonus kind
// and the bonus amount. The tables pin the edges: bonus kind 6 passes and 7 fails, and a total or
// amount of 0 fails. A missing or extra field also refuses the whole record.
TEST_F(DailyRecordsTest, RecordsTheGameCannotPlayAreFailedLoads) {
  // The lists lose an item kind's model and a letter's model: records that need them fail.
  Modules.listMissions[3].model = Ref<SceneObject>();
  // Models are indexed by letter with A as 0, so index 25 is Z: ZOO must fail while RUN still
  // parses.
  Modules.listChallenge[25].model = Ref<SceneObject>();
  const struct {
    const char* record;
    bool ok;
  } missions[] = {
      {"20261223;m01;4;10;6;1000", true},    {"20261223;m01;5;10;0;1000", false},  // no sixth item kind
      {"20261223;m01;3;10;0;1000", false},   // a kind without a model
      {"20261223;m01;0;10;7;1000", false},   {"20261223;m01;0;0;0;1000", false},
      {"20261223;m01;-5;10;0;1000", false},  {"20261223;m01;0;-5;0;1000", false},
      {"20261223;m01;0;10;0;0", false},      {"20261223;m01;0;10;0", false},
      {"20261223;m01;0;10;0;1000;x", false}, {"20261223;m01;a;10;0;1000", false},
      {"20261223;m01;0;10;-1;1000", false},
  };
  for (const auto& c : missions) EXPECT_EQ(ParseMissionRecord(c.record, Modules).has_value(), c.ok) << c.record;
  // The last field is a low and a high amount. Low must be positive and strictly below high; since
  // high itself is never drawn, 5,5 would leave nothing to draw.
  const struct {
    const char* record;
    bool ok;
  } challenges[] = {
      {"20261223;c01;RUN;0;500,1000", true}, {"20261223;c01;RUN;7;500,1000", false},
      {"20261223;c01;RUN;0;1000,500", false}, {"20261223;c01;RUN;0;5,5", false},
      {"20261223;c01;RUN;0;-5,5", false},     {"20261223;c01;RUN;0;500", false},
      {"20261223;c01;;0;5,9", false},         {"20261223;c01;R N;0;5,9", false},
      {"20261223;c01;<b>;0;5,9", false},      {"20261223;c01;RUN;0", false},
      {"20261223;c01;run;0;5,9", false},      {"20261223;c01;ZOO;0;5,9", false},  // no model for Z
  };
  for (const auto& c : challenges) EXPECT_EQ(ParseChallengeRecord(c.record, Modules).has_value(), c.ok) << c.record;
  // A scene without lists plays nothing.
  Modules.listMissions.clear();
  Modules.listChallenge.clear();
  EXPECT_FALSE(ParseMissionRecord("20261223;m01;0;10;0;1000", Modules));
  // This is the record accepted in the table's first row, so the emptied list is what makes it
  // fail.
  EXPECT_FALSE(ParseChallengeRecord("20261223;c01;RUN;0;500,1000", Modules));
}

TEST_F(DailyRecordsTest, AStoredRecordTheGameCannotPlayIsNoSetAndStaysStored) {
  // Item kind 9 lies past the list, while bonus kind 3 and amount 1000 are acceptable on their
  // own.
  Modules.dataMissionsUse = "20261223;m01;9;10;3;1000";
  Modules.SaveDataMissions();
  Modules.dataChallengeUse = "20261223;c01;RUN;0;9,5";
  Modules.SaveDataChallenge();
  ResetMissions(Modules);
  ResetChallenge(Modules);
  EXPECT_TRUE(Modules.dataMissionsUse.empty());
  EXPECT_TRUE(Modules.dataChallengeUse.empty());
  EXPECT_TRUE(Modules.listTextRequire.empty()) << "no word to spell";
  // Reading the store directly, not the emptied field, shows that the reset did not save the empty
  // string over the record.
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "20261223;m01;9;10;3;1000");
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataChallenge", true), "20261223;c01;RUN;0;9,5");
}

TEST_F(DailyRecordsTest, AFetchedMissionIsTakenOnceAndParsedIntoTheRun) {
  Modules.LoadDataSave();
  Modules.newMissions = false;
  // A reply equal to the old record is refused, which keeps a finished mission from being taken
  // again.
  Modules.dataMissionsOld = "20261222;m02;1;15;0;1500";
  EXPECT_FALSE(TakeMissionsReply("20261222;m02;1;15;0;1500", Modules)) << "completed today";
  EXPECT_FALSE(TakeMissionsReply("null", Modules));
  EXPECT_FALSE(TakeMissionsReply("", Modules));
  EXPECT_FALSE(TakeMissionsReply("20261223;m01;9;10;0;1000", Modules));
  EXPECT_TRUE(Modules.dataMissionsUse.empty());

  // The trailing newline of the reply is dropped before the record is kept, as the next check
  // shows.
  EXPECT_TRUE(TakeMissionsReply("20261223;m01;2;10;3;1000\n", Modules));
  EXPECT_EQ(Modules.dataMissionsUse, "20261223;m01;2;10;3;1000");
  EXPECT_FALSE(Modules.autoGetMissions);
  EXPECT_EQ(Modules.indexItemMissions, 2);
  EXPECT_EQ(Modules.totalItemMissions, 10);
  EXPECT_EQ(Modules.indexBonusMissions, 3);
  EXPECT_EQ(Modules.totalBonusMissions, 1000);
  Restart();
  GiveContent();
  EXPECT_EQ(Modules.dataMissionsUse, "20261223;m01;2;10;3;1000") << "accepted missions are saved";

  // Once a mission is active, a new one is only offered.
  Modules.autoGetMissions = false;
  // True means the reply was accepted, not that it became active: with autoGetMissions off it goes
  // to dataMissionsNew and the mission in use stays.
  EXPECT_TRUE(TakeMissionsReply("20261224;m03;2;8;1;2", Modules));
  EXPECT_EQ(Modules.dataMissionsNew, "20261224;m03;2;8;1;2");
  EXPECT_EQ(Modules.dataMissionsUse, "20261223;m01;2;10;3;1000");
}

TEST_F(DailyRecordsTest, AChallengeSpellsItsWordAndDrawsItsAmountAnewAtEveryParse) {
  Modules.LoadDataSave();
  EXPECT_TRUE(TakeChallengeReply("20261223;c02;JUMP;4;800,803", Modules));
  EXPECT_EQ(Modules.listTextRequire, (std::vector<std::string>{"J", "U", "M", "P"}));
  EXPECT_TRUE(Modules.listTextColect.empty());
  EXPECT_EQ(Modules.indexBonusChallenge, 4);
  std::set<int> drawn;
  for (int i = 0; i < 40; ++i) {
    // A collected letter is put back before each reset, so the emptiness check has something to
    // clear in every pass.
    Modules.listTextColect = {"J"};
    ResetChallenge(Modules);
    EXPECT_TRUE(Modules.listTextColect.empty()) << "letters count within one run";
    drawn.insert(Modules.totalBonusChallenge);
  }
  // The range 800,803 includes its low end and excludes its high end. With even draws, the chance
  // that 40 of them miss one of the three values is about 3 in 10 million.
  EXPECT_EQ(drawn, (std::set<int>{800, 801, 802}));
}

}  // namespace
}  // namespace vt::test
