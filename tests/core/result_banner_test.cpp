// The result banner and the online milestone dialog.

#include "engine/scene/engine.h"
#include "engine/widgets/gradient.h"
#include "engine/widgets/register_widgets.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "runner/hero_controller.h"
#include "tests/core/core_fixture.h"

namespace vt::test {
namespace {

// Runs the banner code on a panel built by hand, whose child names are the ones the tests read
// back. ShowMessageWinLose fills the texts, hides the lines it does not need and pays the bonus,
// while ShowMessageWinRunning writes its milestone into the same panel. The CoreTest store lets
// Restart show that a paid bonus was also saved.
class BannerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    RegisterWidgetComponents();
    Modules.LoadDataSave();
    // All 21 slots get the same text, so the expected strings do not depend on the language slot
    // that the load has chosen.
    AllLanguages::playYouWin.assign(21, "YOU WIN");
    AllLanguages::playYouLose.assign(21, "YOU LOSE");
    AllLanguages::playCoins.assign(21, "diamonds");
    AllLanguages::topTopYourself.assign(21, "Your best");
    AllLanguages::topTopWorld.assign(21, "World leader");
    panel = engine.CreateObject("WinLose");
    engine.CreateObject("Background", panel);
    SceneObject* body = engine.CreateObject("Body", panel);
    for (const char* n : {"Headline", "Title", "Coins", "Special"})
      engine.CreateObject(n, body)->AddComponent<Text>();
    body->FindChild("Headline")->AddComponent<Gradient>();
    // The panel starts hidden, so finding it active later proves that the call showed it.
    panel->SetActive(false);
    Modules.panelTextEffectWinLose = panel;
  }
  std::string TextOf(const char* child) { return panel->FindDescendant(child)->GetComponent<Text>()->text; }
  bool Shown(const char* child) { return panel->FindDescendant(child)->activeSelf(); }

  Engine engine;
  SceneObject* panel = nullptr;
};

TEST_F(BannerTest, AWinWithABonusShowsItAndPaysIt) {
  Modules.totalCoin = 100;
  Modules.ShowMessageWinLose(0, "MISSION COMPLETE", 500, "");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(TextOf("Headline"), "YOU WIN");
  EXPECT_EQ(panel->FindDescendant("Headline")->GetComponent<Gradient>()->colorTop, (Color{0, 1, 0, 1}));
  EXPECT_TRUE(Shown("Title"));
  EXPECT_EQ(TextOf("Coins"), "+500 diamonds");
  EXPECT_FALSE(Shown("Special"));
  EXPECT_EQ(Modules.totalCoin, 600);
  Restart();
  EXPECT_EQ(Modules.totalCoin, 600) << "the bonus was saved";
}

// The first call offers 500 but has no title, the second has a title but a bonus of 0. Neither
// shows the coins line, and the total stays at 100 through both.
TEST_F(BannerTest, NoTitleOrNoBonusPaysNothing) {
  Modules.totalCoin = 100;
  Modules.ShowMessageWinLose(1, "", 500, "(try again)");
  EXPECT_EQ(TextOf("Headline"), "YOU LOSE");
  EXPECT_FALSE(Shown("Coins"));
  EXPECT_TRUE(Shown("Special"));
  EXPECT_EQ(TextOf("Special"), "(try again)");
  Modules.ShowMessageWinLose(0, "TITLE", 0, "");
  EXPECT_FALSE(Shown("Coins"));
  EXPECT_EQ(Modules.totalCoin, 100);
}

TEST_F(BannerTest, TheMilestoneDialogNamesWhatThePlayerPassed) {
  // Milestone 4 names the world leader and 1 the player's own best. 0, the value after a reset,
  // reads the same as 1.
  for (auto [milestone, text] : {std::pair{4, "(World leader)"}, std::pair{1, "(Your best)"}, std::pair{0, "(Your best)"}}) {
    Modules.winRunning = milestone;
    Modules.ShowMessageWinRunning();
    EXPECT_EQ(TextOf("Special"), text) << milestone;
  }
}

}  // namespace
}  // namespace vt::test
