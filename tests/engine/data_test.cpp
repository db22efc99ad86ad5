// Objects from data: fields, references, prefabs, errors and state dumps.

#include "engine/scene/data_loader.h"
#include "engine/scene/layers.h"
#include "tests/engine/engine_fixture.h"

#include <optional>

namespace vt::test {
namespace {

// Builds scene objects from JSON with BuildObject and checks the fields, references, prefabs and
// error texts that come out. Each build fills a LoadReport, and the tests compare it with the
// objects to show that mistakes are reported while the rest still loads. Recorder components carry
// the references and the journal of lifecycle calls; Tinted exists to give the colour parser a
// field to fill. Component types must be registered before a build, which the fixture does for
// every test.
class Tinted : public Component {
  VT_COMPONENT(Tinted)
 public:
  // Four different values, none of them a usual default, so that a colour left alone can be told
  // from one that was loaded.
  Color tint{0.1f, 0.2f, 0.3f, 0.4f};
  void Reflect(FieldVisitor& v) override { v.Field("tint", tint); }
};

class DataTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterComponent<Recorder>();
    RegisterComponent<Tinted>();
    // The library is shared between tests, so a prefab put by one would otherwise still be there
    // for the next.
    PrefabLibrary::Clear();
  }
};

TEST_F(DataTest, BuildsATreeWithFieldsAndReferencesDeclaredLater) {
  // The hero's references name a child that appears later in the text, so they can only be
  // resolved once the tree exists.
  const Json node = Json::parse(R"({
    "name": "Hero", "tag": "MCG-Hero", "layer": "MCG-Hero", "position": [0, 1, 2], "rotation": [0, 90, 0],
    "components": [{"type": "Recorder", "label": "hero", "target": "Body/Head", "peer": "Body/Head", "counter": 3}],
    "children": [{"name": "Body", "children": [{"name": "Head", "active": false,
                  "components": [{"type": "Recorder", "label": "head", "target": "."}]}]}]
  })");
  LoadReport report;
  SceneObject* hero = BuildObject(node, nullptr, report, "test.json");
  ASSERT_TRUE(report.ok()) << report.Summary();
  auto* r = hero->GetComponent<Recorder>();
  SceneObject* head = hero->FindByPath("Body/Head");
  EXPECT_EQ(hero->tag(), "MCG-Hero");
  EXPECT_EQ(Layers::LayerToName(hero->layer()), "MCG-Hero");
  EXPECT_EQ(r->counter, 3);
  EXPECT_EQ(r->target.get(), head);
  // The same path gives an object or a component on it, depending on the type of the field.
  EXPECT_EQ(r->peer.get(), head->GetComponent<Recorder>());
  // Paths start at the root of the built tree, not at the component's own object: "." on the head
  // means the hero.
  EXPECT_EQ(head->GetComponent<Recorder>()->target.get(), hero);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"hero.Awake", "hero.OnEnable"})) << "the inactive head sleeps";

  // The dump has the shape of the data and reads back to the same state.
  const Json dump = DumpObject(*hero);
  // References are dumped as paths again, which is what lets the dump be built into a second tree.
  EXPECT_EQ(dump["components"][0]["target"], "Body/Head");
  EXPECT_EQ(dump["children"][0]["children"][0]["active"], false);
  LoadReport again;
  SceneObject* copy = BuildObject(dump, nullptr, again, "dump");
  ASSERT_TRUE(again.ok()) << again.Summary();
  // Comparing dumps covers only what a dump writes; a field missing from both would go unnoticed.
  EXPECT_EQ(DumpObject(*copy), dump);
}

TEST_F(DataTest, PrefabsAreExtendedByTheNodeThatUsesThem) {
  PrefabLibrary::Put("coin", Json::parse(R"({"name": "Coin", "components": [{"type": "Recorder", "label": "coin", "target": "Mesh"}],
                                             "children": [{"name": "Mesh"}]})"));
  // The node's own keys replace the prefab's name and position, but its children are added: Coin2
  // ends up with both Mesh and Glint.
  const Json node = Json::parse(R"({"name": "Row", "children": [
      {"prefab": "coin", "name": "Coin1", "position": [0, 0, 5]},
      {"prefab": "coin", "name": "Coin2", "position": [0, 0, 10], "children": [{"name": "Glint"}]}]})");
  LoadReport report;
  SceneObject* row = BuildObject(node, nullptr, report, "row.json");
  ASSERT_TRUE(report.ok()) << report.Summary();
  SceneObject* c2 = row->FindChild("Coin2");
  ASSERT_NE(c2, nullptr);
  // Inside a prefab, paths start at the instance and not at Row, so each coin finds its own Mesh.
  EXPECT_EQ(c2->GetComponent<Recorder>()->target.get(), c2->FindChild("Mesh"));
  EXPECT_NE(c2->FindChild("Glint"), nullptr);
  EXPECT_FLOAT_EQ(c2->transform().localPosition().z, 10);
}

TEST_F(DataTest, ContentErrorsNameTheFileAndPlaceAndNeverStopTheLoad) {
  const Json node = Json::parse(R"({"name": "Bad", "colour": 1,
    "components": [{"type": "Recorder", "counter": "three", "labell": "x", "target": "Nope"},
                   {"type": "NoSuchComponent"}],
    "children": [{"name": "Kid", "position": [1, 2]}]})");
  LoadReport report;
  SceneObject* o = BuildObject(node, nullptr, report, "bad.json");
  ASSERT_NE(o, nullptr);
  const std::string all = report.Summary();
  // One error for each of the six mistakes: a bad value or unknown type must not set off further
  // errors.
  EXPECT_EQ(report.errors.size(), 6u) << all;
  EXPECT_NE(all.find("bad.json: Bad: unknown key \"colour\""), std::string::npos) << all;
  EXPECT_NE(all.find("bad.json: Bad:Recorder .counter: expected an integer"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown field \"labell\""), std::string::npos) << all;
  EXPECT_NE(all.find("reference \"Nope\" not found"), std::string::npos) << all;
  EXPECT_NE(all.find("bad.json: Bad:NoSuchComponent: unknown component type"), std::string::npos) << all;
  EXPECT_NE(all.find("bad.json: Bad/Kid: \"position\" must be [x, y, z]"), std::string::npos) << all;
  EXPECT_EQ(o->GetComponent<Recorder>()->counter, 0) << "a bad value leaves the default";
}

TEST_F(DataTest, ColoursAreStrictHexOrNumbersAndABadOneKeepsTheDefault) {
  // Must stay equal to the default of Tinted::tint, since the rejected rows are compared with it.
  const Color unset{0.1f, 0.2f, 0.3f, 0.4f};
  struct Case {
    const char* value;
    std::optional<Color> want;  // none: reported, default kept
  };
  // Each hex pair is divided by 255, so 80 gives 128 / 255, and a missing alpha pair means 1. The
  // rows with signs, spaces or "0x" have the right length, and a lenient number parser such as
  // strtol would accept their pairs.
  const Case cases[] = {
      {R"("#FF8000")", Color{1, 128 / 255.0f, 0, 1}},
      {R"("#ff800040")", Color{1, 128 / 255.0f, 0, 64 / 255.0f}},
      {R"("#00000000")", Color{0, 0, 0, 0}},
      {"[0.5, 0.25, 1]", Color{0.5f, 0.25f, 1, 1}},
      {R"("#-1-1-1")", {}},
      {R"("#+1+2+3")", {}},
      {R"("# 1 2 3")", {}},
      {R"("#0x1234")", {}},
      {R"("#12345G")", {}},
      {R"("#FF800")", {}},
      {R"("#FF80000")", {}},
      {R"("#FFF")", {}},
      {R"("FF8000")", {}},
      {R"("")", {}},
      {R"("#FF8000 ")", {}},
      {"[1, \"a\", 0]", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    LoadReport report;
    // The value is pasted in as raw JSON, which is why the text rows carry their own quotes and
    // the arrays do not.
    const Json node = Json::parse(std::string(R"({"name": "T", "components": [{"type": "Tinted", "tint": )") + k.value + "}]}");
    SceneObject* o = BuildObject(node, nullptr, report, "tint.json");
    const Color got = o->GetComponent<Tinted>()->tint;
    if (k.want) {
      EXPECT_TRUE(report.ok()) << report.Summary();
      EXPECT_EQ(got, *k.want);
    } else {
      // Stops the test here on a wrong count, since errors[0] below needs at least one entry.
      ASSERT_EQ(report.errors.size(), 1u) << report.Summary();
      EXPECT_NE(report.errors[0].find("tint.json: T:Tinted .tint: expected a colour"), std::string::npos)
          << report.errors[0];
      EXPECT_EQ(got, unset);
    }
    // Removes the object before the next case, so that objects named "T" do not pile up in the
    // scene.
    engine.DestroyImmediate(o);
  }
}

}  // namespace
}  // namespace vt::test
