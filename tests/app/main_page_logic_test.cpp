// The main page's rules on small fixtures: which character the menu builds for the saved
// codes, the buttons of pages not in the scene yet and the weekly reward's pay.

#include "core/modules.h"
#include "core/page_controller.h"
#include "engine/scene/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "runner/hero_controller.h"
#include "ui/page_main_game.h"
#include "ui/interface_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

// Counts its CallStart calls, so a test can tell that opening a page started its controller, and
// how often.
class StartedPage : public PageController {
  VT_COMPONENT(StartedPage)
 public:
  int starts = 0;
  void CallStart() override { ++starts; }
};

class MainPageLogicTest : public ::testing::Test {
 protected:
  // Modules is shared by the whole process, so it goes back to defaults before and after each
  // test. TearDown runs while the engine member is still alive, so the second reset comes before
  // the scene is destroyed.
  void SetUp() override {
    ResetModulesToDefaults();
    RegisterComponent<StartedPage>();
  }
  void TearDown() override { ResetModulesToDefaults(); }
  Engine engine;
};

TEST_F(MainPageLogicTest, TheSavedCodesChooseTheCharacterAndBadCodesAreMended) {
  SceneObject* templates = engine.CreateObject("Templates");
  // The heroes are created under an inactive parent, so they are templates to pick from and not
  // characters active in the scene.
  templates->SetActive(false);
  std::vector<Ref<SceneObject>> list;
  for (const char* id : {"001", "002"}) {
    SceneObject* o = engine.CreateObject(std::string("Hero") + id, templates);
    o->AddComponent<HeroController>()->idHero = id;
    list.emplace_back(o);
  }
  struct Case {
    const char* use;
    const char* trying;
    const char* chosen;
    const char* useAfter;
    const char* tryingAfter;
  };
  // A known trial code wins and leaves the saved one alone: 001 with 002 on trial gives 002. An
  // unknown trial code is cleared, so 002 with 777 falls back to 002. An unknown or empty saved
  // code is rewritten to 001, the first in the list.
  const Case cases[] = {
      {"002", "", "002", "002", ""},
      {"999", "", "001", "001", ""},
      {"001", "002", "002", "001", "002"},
      {"002", "777", "002", "002", ""},
      {"", "", "001", "001", ""},
  };
  for (const Case& c : cases) {
    // ChooseHero mends both strings in place, so each case needs its own copies.
    std::string use = c.use, trying = c.trying;
    SceneObject* chosen = ChooseHero(list, use, trying);
    ASSERT_NE(chosen, nullptr) << c.use << "/" << c.trying;
    EXPECT_EQ(chosen->GetComponent<HeroController>()->idHero, c.chosen) << c.use << "/" << c.trying;
    EXPECT_EQ(use, c.useAfter);
    EXPECT_EQ(trying, c.tryingAfter);
  }
  std::string use = "001", trying;
  EXPECT_EQ(ChooseHero({}, use, trying), nullptr);
  EXPECT_EQ(use, "001") << "no list, nothing to mend against";
}

// A button whose page is not in the scene is greyed and takes no click; setting the page's
// reference in the scene is all it takes to bring it to life.
TEST_F(MainPageLogicTest, AButtonWaitsGreyedForItsPageAndOpensItOncePluggedIn) {
  SceneObject* root = engine.CreateObject("MainGame");
  SceneObject* buttonObject = engine.CreateObject("ButtonHero", root);
  const Color face{1.0f, 0.78f, 0.24f, 1};
  buttonObject->AddComponent<Image>()->color = face;
  auto* button = buttonObject->AddComponent<Button>();
  auto* page = root->AddComponent<PageMainGame>();
  page->containMainGame = root;
  page->UpdatePageButtons();
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(buttonObject->GetComponent<Image>()->color, look::kDisabled);
  EXPECT_FALSE(page->OpenPage(PageId::hero));
  // This calls the handler directly, whatever the button's interactable flag says, so the handler
  // itself must cope with a missing page.
  page->ButtonHeroClick();
  EXPECT_TRUE(root->activeSelf()) << "nothing to open: the menu stays";

  SceneObject* heroPage = engine.CreateObject("HeroConstruct");
  // The controller sits on a child of the page, so opening the page has to start a controller
  // below its root.
  auto* controller = engine.CreateObject("MainCamera", heroPage)->AddComponent<StartedPage>();
  heroPage->SetActive(false);
  page->containHeroConstruct = heroPage;
  page->UpdatePageButtons();
  EXPECT_TRUE(button->interactable);
  // The exact colour from before the greying must return, not a default one.
  EXPECT_EQ(buttonObject->GetComponent<Image>()->color, face);
  page->ButtonHeroClick();
  EXPECT_FALSE(root->activeSelf());
  EXPECT_TRUE(heroPage->activeSelf());
  EXPECT_EQ(controller->starts, 1);
  EXPECT_EQ(page->OpenPageName(), "containHeroConstruct");
}

TEST_F(MainPageLogicTest, TheWeekRewardPaysTheTopThreeOnly) {
  // Types outside 1 to 3 pay 0 yet still carry rank "1", so the amount, not the rank, tells
  // whether anything was won.
  const struct {
    int type;
    int amount;
    std::string rank;
  } cases[] = {{1, 250000, "1"}, {2, 150000, "2"}, {3, 50000, "3"}, {0, 0, "1"}, {4, 0, "1"}, {-1, 0, "1"}};
  for (const auto& c : cases) {
    const WeekRewardPay pay = WeekRewardOf(c.type);
    EXPECT_EQ(pay.amount, c.amount) << c.type;
    EXPECT_EQ(pay.rank, c.rank) << c.type;
  }
}

}  // namespace
}  // namespace vt
