// The reward popup: every kind paid and saved once with its rounding and caps, unknown kinds
// refused, and rewards granted together shown one after another.

#include "core/save_load_data.h"
#include "engine/widgets/image.h"
#include "engine/widgets/register_widgets.h"
#include "engine/widgets/text.h"
#include "tests/progression/progression_fixture.h"

namespace vt::test {
namespace {

class RewardPopupTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    RegisterWidgetComponents();
    panel = engine.CreateObject("PanelBonus");
    engine.CreateObject("Background", panel);
    SceneObject* body = engine.CreateObject("Body", panel);
    engine.CreateObject("Title", body)->AddComponent<Text>();
    engine.CreateObject("Icon", body)->AddComponent<Image>();
    engine.CreateObject("Amount", body)->AddComponent<Text>();
    for (int kind = 0; kind < kRewardKindCount; ++kind) Modules.listIconBonus.emplace_back(std::make_shared<Sprite>());
    panel->SetActive(false);
    Modules.panelBonus = panel;
  }
  std::string TextOf(const char* child) { return panel->FindDescendant(child)->GetComponent<Text>()->text; }

  SceneObject* panel = nullptr;
};

TEST_F(RewardPopupTest, EveryKindIsPaidOnceAndSaved) {
  struct Case {
    int kind;
    int amount;
    int ModulesData::*total;
    int start;
    int expected;
    const char* key;  // empty: not saved
    const char* shown;
  };
  const Case cases[] = {
      {0, 30, &ModulesData::totalCoin, 0, 100, "SaveCoin", "x100"},
      {0, 250, &ModulesData::totalCoin, 0, 200, "SaveCoin", "x200"},
      {0, 350, &ModulesData::totalCoin, 7, 407, "SaveCoin", "x400"},
      {0, -500, &ModulesData::totalCoin, 0, 100, "SaveCoin", "x100"},
      {1, 3, &ModulesData::totalKey, 10, 13, "SaveKey", "x3"},
      {2, 50, &ModulesData::totalSkis, 9990, ModulesClass::maxHoverboard, "SaveSkis", "x50"},
      {3, 4, &ModulesData::totalHeadStart, 8, ModulesClass::maxHeadstart, "SaveHeadStart", "x4"},
      {4, 2, &ModulesData::totalScoreBooster, 1, 3, "SaveScoreBooster", "x2"},
      {5, 2, &ModulesData::totalWheelSpin, 0, 2, "SaveSpinWheel", "x2"},
      {6, 1, &ModulesData::totalScratchCard, 0, 1, "", "x1"},
  };
  for (const Case& c : cases) {
    ResetRewardPopups();
    Modules.*c.total = c.start;
    ASSERT_TRUE(BonusMissionsChallenge(c.kind, "", c.amount, Vec3{}, false)) << c.kind;
    EXPECT_EQ(Modules.*c.total, c.expected) << c.kind << " " << c.amount;
    if (*c.key) {
      EXPECT_EQ(SaveLoadData::LoadData(c.key, true), std::to_string(c.expected)) << c.key;
    }
    EXPECT_EQ(TextOf("Amount"), c.shown) << c.kind;
    EXPECT_EQ(panel->FindDescendant("Icon")->GetComponent<Image>()->sprite.get(), Modules.listIconBonus[c.kind].get());
    EXPECT_TRUE(panel->activeSelf());
    // Closing and showing again pays nothing more.
    RewardPopupClosed();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Modules.*c.total, c.expected) << c.kind;
  }
}

TEST_F(RewardPopupTest, AnUnknownKindPaysNothingAndShowsNothing) {
  Modules.totalCoin = 50;
  Modules.totalKey = 4;
  for (int kind : {-1, 7, 1000}) {
    EXPECT_FALSE(BonusMissionsChallenge(kind, "BOX", 500, Vec3{}, true)) << kind;
    EXPECT_EQ(CurrentRewardPopup(), nullptr);
  }
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Modules.totalCoin, 50);
  EXPECT_EQ(Modules.totalKey, 4);
  EXPECT_FALSE(Modules.effectBonusCard);
}

TEST_F(RewardPopupTest, RewardsGrantedTogetherShowOneAfterAnother) {
  Modules.totalKey = 10;
  ASSERT_TRUE(BonusMissionsChallenge(1, "DAILY MISSION", 2, Vec3{}, false));
  ASSERT_TRUE(BonusMissionsChallenge(6, "COMPLETE 10 TASKS", 1, Vec3{}, true));
  ASSERT_TRUE(BonusMissionsChallenge(0, "", 1000, Vec3{}, false));
  // All three are paid at once; the popup shows the first.
  EXPECT_EQ(Modules.totalKey, 12);
  EXPECT_EQ(Modules.totalScratchCard, 1);
  EXPECT_EQ(Modules.totalCoin, 1000);
  EXPECT_EQ(QueuedRewardPopups(), 2u);
  EXPECT_EQ(TextOf("Title"), "DAILY MISSION");
  EXPECT_EQ(TextOf("Amount"), "x2");

  RewardPopupClosed();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(TextOf("Title"), "COMPLETE 10 TASKS");
  EXPECT_TRUE(Modules.effectBonusCard);
  RewardPopupClosed();
  EXPECT_FALSE(panel->FindDescendant("Title")->activeSelf()) << "no title, no title line";
  EXPECT_EQ(TextOf("Amount"), "x1000");
  RewardPopupClosed();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(CurrentRewardPopup(), nullptr);
  // The scratch card asked for by the second popup still leads to its page.
  EXPECT_TRUE(Modules.effectBonusCard);
}

// The start of a run hides every popup, even with a reward in line: the next one granted shows
// the popup again, from the front of the line.
TEST_F(RewardPopupTest, ARewardGrantedUnderAHiddenPopupShowsItAgain) {
  ASSERT_TRUE(BonusMissionsChallenge(1, "FIRST", 2, Vec3{}, false));
  panel->SetActive(false);
  ASSERT_TRUE(BonusMissionsChallenge(0, "SECOND", 100, Vec3{}, false));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(TextOf("Title"), "FIRST");
  EXPECT_EQ(QueuedRewardPopups(), 1u);
}

}  // namespace
}  // namespace vt::test
