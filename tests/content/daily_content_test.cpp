// The daily sets' content against the service's pool: the shipped pair agrees, and a pool or a
// content list that drifts apart is reported with what is missing.

#include "engine/base/paths.h"
#include "engine/scene/engine.h"
#include "progression/missions_content.h"
#include "tools/validate_content/content_checks.h"
#include "tools/validate_content/daily_checks.h"

#include <gmock/gmock.h>

namespace vt::test {
namespace {

using ::testing::HasSubstr;

// Checks the daily lists in a built prefab against the pool read from JSON. One engine serves the
// whole suite, and each test builds the prefab afresh under an inactive staging object and reads
// the pool again. The first test runs the file-level check on the shipped content, and the second
// alters one side at a time and looks for the matching problem text.
class DailyContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_ = new Engine();
    PrepareContentChecks();
  }
  static void TearDownTestSuite() {
    delete engine_;
    engine_ = nullptr;
  }
  void SetUp() override {
    staging = engine_->CreateObject("Staging");
    staging->SetActive(false);
    LoadReport report;
    SceneObject* built = BuildObject(Json::parse(R"({"prefab": "items/daily_content"})"), staging, report, "daily", true);
    // A failed assertion here skips the test body but TearDown still runs, which is why `staging`
    // is set before the first assertion.
    ASSERT_TRUE(built) << report.Summary();
    content = built->GetComponent<MissionsContent>();
    ASSERT_NE(content, nullptr);
    std::string error;
    ASSERT_TRUE(ReadJsonFile((ContentRoot() / "server/data/daily_pool.json").string(), pool, error)) << error;
  }

  void TearDown() override { engine_->DestroyNow(staging); }

  static inline Engine* engine_ = nullptr;
  SceneObject* staging = nullptr;
  MissionsContent* content = nullptr;
  Json pool;
};

TEST_F(DailyContentTest, TheShippedContentCoversThePoolExactly) {
  EXPECT_THAT(CheckDailyFiles(ContentRoot()), ::testing::IsEmpty());
  EXPECT_EQ(content->listChallenge.size(), 26u) << "the letters A to Z at least";
}

TEST_F(DailyContentTest, DriftOnEitherSideIsReported) {
  const struct {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so a case can touch only
    // the two arguments it is given.
    void (*change)(DailyLists&, Json&);
    const char* reported;
  } cases[] = {
      {"a kind more in the pool", [](DailyLists&, Json& p) { p["missionItemKinds"] = 6; }, "missionItemKinds is 6"},
      {"a letter more in the pool", [](DailyLists&, Json& p) { p["challengeLetters"] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0"; },
       "are not the pool's challengeLetters"},
      {"a letter without its model", [](DailyLists& c, Json&) { c.letters[4].model = Ref<SceneObject>(); },
       "\"E\" has no model"},
      {"an item kind without its icon", [](DailyLists& c, Json&) { c.missions[1].icon = {}; },
       "kind 1 has no icon"},
      {"a reward kind without its icon", [](DailyLists& c, Json&) { c.rewardIcons.pop_back(); }, "listIconBonus"},
      {"a pool without the lists", [](DailyLists&, Json& p) { p.erase("challengeLetters"); }, "needs"},
  };
  for (const auto& c : cases) {
    // Every case starts again from what SetUp loaded: erasing challengeLetters in the last case
    // changes `changedPool` and leaves `pool` whole.
    DailyLists changed{content->listMissions, content->listChallenge, content->listIconBonus};
    Json changedPool = pool;
    c.change(changed, changedPool);
    const auto problems = CheckDailyContent(changed, changedPool);
    // One change may cause several problems, so the expected text need only appear in one of them.
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr(c.reported))) << c.name;
  }
}

}  // namespace
}  // namespace vt::test
