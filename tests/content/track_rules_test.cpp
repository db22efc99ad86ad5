// Each track rule, broken once by a small fixture: two normal scenes, a bonus road and a temple
// over three chunk templates that keep every rule until a case breaks one.

#include "engine/scene/data_loader.h"
#include "tests/engine/engine_fixture.h"
#include "world/create_pool_terrains.h"
#include "world/crossroads.h"
#include "world/register_world.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"
#include "world/track_rules.h"

#include <gmock/gmock.h>

#include <functional>

namespace vt::test {
namespace {

using ::testing::HasSubstr;

// Checks CheckTrackRules on a small track built in code. SetUp makes a chunk pool and a terrain
// controller that break no rule, and a table of cases then spoils one thing at a time and looks
// for the matching message. Each case starts with a new Build, so the damage of one cannot reach
// the next. Build replaces root, pool and terrain, so a pointer taken before it must not be used
// after it.
class TrackRulesTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    // The component types have to be known before Build, because the chunk JSON names
    // TerrainInformation and Crossroads by their type strings.
    RegisterWorldComponents();
    Build();
  }

  /// The fixture afresh, under one root.
  void Build() {
    // Pool, camera and chunks all hang under root, so this one call removes the whole previous
    // track. On the first Build root is still null.
    if (root) engine.DestroyNow(root);
    root = engine.CreateObject("Track");
    pool = engine.CreateObject("Pool", root)->AddComponent<CreatePoolTerrains>();
    terrain = engine.CreateObject("Camera", root)->AddComponent<TerrainController>();
    terrain->maxShowTerrainFront = 1;
    terrain->maxShowTerrainBack = 1;
    // Chunk parents each template to root, so root must exist by now. Info finds a template only
    // once it is in this list.
    for (const char* code : {"A00", "A01", "B00"}) pool->listTypeTerrain.emplace_back(Chunk(code, 40));
    // A00 and A01 are each other's alternatives.
    Info("A00")->listTerrainRan = {"A01"};
    // The position in this list is the scene number used below: 0 and 1 are normal, 2 is the bonus
    // road with exactly the three chunks it needs, 3 is the temple. Wherever A00 stands A01 stands
    // too, as an alternative must be a chunk of the same scene.
    pool->listSceneTerrain = {{{"A00", "A01"}}, {{"A01", "A00"}}, {{"B00", "B00", "B00"}}, {{"A00", "A01"}}};
    terrain->listIndexScenesNormal = {0, 1};
    terrain->listIndexScenesBonus = {2};
    terrain->listIndexScenesTemple = {3};
  }

  // Builds one template through the scene loader. The contain and coin strings name the four
  // children listed in the same text, which the loader turns into object references. A load
  // problem fails the running test, but the chunk is still returned.
  SceneObject* Chunk(const std::string& code, float length) {
    const std::string text = R"({"name": ")" + code + R"(", "components": [{"type": "TerrainInformation",
      "codeTerrain": ")" + code + R"(", "lengthTerrain": )" + std::to_string(length) + R"(, "percentRan": 50,
      "containDisplays": "Displays", "containInsteads": "Insteads", "coinDisplays": "Coins", "coinInsteads": "CoinsInstead"}],
      "children": [{"name": "Displays"}, {"name": "Insteads"}, {"name": "Coins"}, {"name": "CoinsInstead"}]})";
    LoadReport report;
    SceneObject* chunk = BuildObject(Json::parse(text), root, report, "chunk.json");
    EXPECT_TRUE(report.ok()) << report.Summary();
    return chunk;
  }
  // Returns the first template with this code, or null for an unknown one. The cases dereference
  // the result directly, so they may ask only for codes that Build has added.
  TerrainInformation* Info(const std::string& code) {
    for (auto& t : pool->listTypeTerrain)
      if (t->GetComponent<TerrainInformation>()->codeTerrain == code) return t->GetComponent<TerrainInformation>();
    return nullptr;
  }
  // Adds one arm of a junction below the chunk. With pointsBack false terrainCrossroads is not
  // set, which is what the junction case relies on.
  SceneObject* AddSide(SceneObject* chunk, const std::string& side, bool left, bool pointsBack) {
    LoadReport report;
    const std::string text = R"({"name": ")" + side + R"(", "components": [{"type": "Crossroads", "leftCrossroads": )" +
                             (left ? "true" : "false") + "}]}";
    SceneObject* o = BuildObject(Json::parse(text), chunk, report, "chunk.json");
    if (pointsBack) o->GetComponent<vt::Crossroads>()->terrainCrossroads = chunk;
    return o;
  }

  SceneObject* root = nullptr;
  CreatePoolTerrains* pool = nullptr;
  TerrainController* terrain = nullptr;
};

// The baseline for the cases below: if the fixture itself raised a message, a case could pass
// without its own change having any effect.
TEST_F(TrackRulesTest, TheFixtureKeepsEveryRule) { EXPECT_THAT(CheckTrackRules(*pool, *terrain), ::testing::IsEmpty()); }

TEST_F(TrackRulesTest, EachBrokenRuleIsNamed) {
  struct Case {
    const char* rule;
    // The fixture is passed in rather than its pool or terrain captured, since Build replaces both
    // just before the call.
    std::function<void(TrackRulesTest&)> breakIt;
    const char* expected;
  };
  // Some numbers behind the rows: taking one of the three chunks from scene 2 leaves 2 where 3 are
  // needed, A01 at length 50 no longer matches A00 at 40, and scene 7 lies past the last index, 3.
  const std::vector<Case> cases = {
      {"percentage", [](auto& t) { t.Info("B00")->percentRan = 250; }, "B00: percentRan 250 is not a percentage"},
      {"length", [](auto& t) { t.Info("B00")->lengthTerrain = 5; }, "B00: lengthTerrain 5"},
      {"containers", [](auto& t) { t.Info("B00")->coinInsteads = nullptr; }, "B00: needs containDisplays"},
      {"pivot", [](auto& t) {
         // Both arms exist and point back to the chunk, so the pivot is the only thing the
         // junction lacks.
         SceneObject* b = t.Info("B00")->gameObject();
         t.AddSide(b, "Left", true, true);
         t.AddSide(b, "Right", false, true);
       }, "B00: a crossroads needs its objectRotate"},
      {"junction", [](auto& t) {
         SceneObject* b = t.Info("B00")->gameObject();
         // The chunk serves as its own pivot, which satisfies the pivot rule and leaves the
         // unlinked right arm as the fault to be found.
         t.Info("B00")->objectRotate = b;
         t.AddSide(b, "Left", true, true);
         t.AddSide(b, "Right", false, false);
       }, "B00: crossroads side Right must name its chunk"},
      {"both ways", [](auto& t) {
         SceneObject* b = t.Info("B00")->gameObject();
         t.Info("B00")->objectRotate = b;
         t.AddSide(b, "Left", true, true);
       }, "B00: a crossroads turns both ways"},
      {"two kinds", [](auto& t) { t.terrain->listIndexScenesTemple = {3, 2}; }, "scene 2 is listed as bonus-road and as temple"},
      {"code twice", [](auto& t) { t.pool->listTypeTerrain.emplace_back(t.Chunk("B00", 40)); }, "two templates have the code B00"},
      {"unknown code", [](auto& t) { t.pool->listSceneTerrain[3].listTerrain.push_back("Z99"); }, "scene 3: no template has the code Z99"},
      {"no bonus", [](auto& t) { t.terrain->listIndexScenesBonus.clear(); }, "no bonus-road scene"},
      {"scene index", [](auto& t) { t.terrain->listIndexScenesTemple = {7}; }, "temple scene 7 does not exist"},
      {"too short", [](auto& t) { t.pool->listSceneTerrain[2].listTerrain.pop_back(); }, "bonus-road scene 2 has 2 chunks, needs 3"},
      {"one normal", [](auto& t) { t.terrain->listIndexScenesNormal = {0}; }, "fewer than two normal scenes"},
      {"alternative elsewhere", [](auto& t) { t.Info("B00")->listTerrainRan = {"A00"}; }, "scene 2: alternative A00 of B00 is not a chunk of the scene"},
      {"alternative length", [](auto& t) { t.Info("A01")->lengthTerrain = 50; }, "alternative A01 of A00 has another length"},
      {"menu", [](auto& t) { t.Info("A01")->supportMenu = false; }, "normal scene 1 does not start with a chunk that stands behind the menu"},
  };
  for (const Case& c : cases) {
    Build();
    c.breakIt(*this);
    const std::vector<std::string> problems = CheckTrackRules(*pool, *terrain);
    // Only one message has to contain the text, so a change that breaks further rules as well
    // still passes its case.
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr(c.expected))) << c.rule;
  }
}

}  // namespace
}  // namespace vt::test
