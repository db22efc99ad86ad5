// Rigs as data: every character prefab has the body plan's bones and attachment points, every
// hero clip addresses only those bones, the prefabs match their descriptions, and bad
// descriptions and body plans are reported with file and path and safe defaults.

#include "engine/anim/rig.h"
#include "engine/base/paths.h"
#include "engine/scene/data_loader.h"
#include "tests/anim/anim_fixture.h"

#include <filesystem>
#include <map>
#include <set>

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// Lists the .json files directly in an asset folder, without their extension. Subfolders are not
// entered, so "rigs" yields the descriptions but not the body plan in rigs/templates. A folder
// that does not exist makes the iterator throw, which fails the test.
std::vector<std::string> Stems(const char* folder, const char* prefix = "") {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(AssetPath(folder)))
    if (e.path().extension() == ".json" && e.path().stem().string().starts_with(prefix))
      out.push_back(e.path().stem().string());
  // A directory is read in no particular order; sorting keeps the order of the checks and their
  // messages the same on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

Json ReadAsset(const std::string& relative) {
  Json j;
  std::string error;
  // A failed read is recorded but does not stop the test, so the caller goes on with whatever j
  // holds.
  EXPECT_TRUE(ReadJsonFile(AssetPath(relative).string(), j, error)) << error;
  return j;
}

// The shipped body plan is parsed on first use and then shared by the tests of this process, so a
// fault in it is reported only in the test that asks first.
const RigTemplate& Body() {
  static const std::shared_ptr<const RigTemplate> body = [] {
    std::vector<std::string> errors;
    auto t = RigTemplate::FromJson(ReadAsset("rigs/templates/humanoid.json"), "rigs/templates/humanoid.json", errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return t;
  }();
  return *body;
}

// Every object name of a prefab with the name of its parent ("" for the root's children).
void Names(const Json& node, const std::string& parent, std::multimap<std::string, std::string>& out) {
  // A node without children gives an empty list, which ends the recursion. The multimap keeps
  // repeated names, so a count above one reveals a duplicate. The root's own name is not entered.
  for (const Json& child : node.value("children", Json::array())) {
    out.emplace(child.value("name", ""), parent);
    Names(child, child.value("name", ""), out);
  }
}

TEST(RigTest, EveryCharacterHasTheBonesAndAttachmentPointsAndEveryHeroClipFindsItsBones) {
  const auto characters = Stems("prefabs/characters");
  // The lower bounds leave room for new characters and clips, and stop an empty folder from
  // passing because the loops had nothing to check.
  ASSERT_GE(characters.size(), 8u) << "seven runners and the chaser";
  const auto clips = Stems("clips", "hero_");
  ASSERT_GE(clips.size(), 9u);
  // Where the game hangs the jetpack, the magnet and torch, the shoes and the boards.
  std::set<std::string> attachments;
  for (const RigBone& a : Body().attachments()) attachments.insert(a.name);
  // The names are looked up in the plan here; the loop below then checks that each prefab really
  // has them.
  for (const char* a : {"BackPack", "HandRight", "LeftFootTip", "RightFootTip", "Board"})
    EXPECT_TRUE(attachments.contains(a)) << a;
  // An exact count, so adding or removing a bone in the body plan means changing this number too.
  EXPECT_EQ(Body().bones().size(), 17u);
  for (const std::string& c : characters) {
    SCOPED_TRACE(c);
    std::multimap<std::string, std::string> names;
    Names(ReadAsset("prefabs/characters/" + c + ".json"), "", names);
    for (const auto* list : {&Body().bones(), &Body().attachments()})
      for (const RigBone& b : *list) {
        // This has to be an ASSERT: if the name were absent, find on the next line would return
        // end(), which must not be dereferenced.
        ASSERT_EQ(names.count(b.name), 1u) << b.name << " must be there exactly once";
        // Both sides use "" for the parent of an object directly under the root.
        EXPECT_EQ(names.find(b.name)->second, b.parent) << b.name;
      }
    for (const std::string& clipName : clips) {
      std::vector<std::string> errors;
      auto clip = AnimationClip::FromJson(ReadAsset("clips/" + clipName + ".json"), clipName, errors);
      EXPECT_TRUE(errors.empty()) << clipName << ": " << errors.front();
      // The path is looked up as one bare name, so an empty path or one with slashes would count
      // zero. The map holds parts as well as bones, and a name used twice fails too, since the
      // target would be ambiguous.
      for (const ClipCurve& curve : clip->curves)
        EXPECT_EQ(names.count(curve.path), 1u) << clipName << " animates \"" << curve.path << "\"";
    }
  }
}

TEST(RigTest, CharacterPrefabsAreWhatTheirDescriptionsMake) {
  const auto rigs = Stems("rigs");
  ASSERT_GE(rigs.size(), 8u);
  // The file name ties the two together: rigs/x.json must produce prefabs/characters/x.json.
  for (const std::string& r : rigs) {
    SCOPED_TRACE(r + " (run tools/rig_generator after changing a description or the body plan)");
    // The description is read over the defaults, so it needs to name only what differs from them.
    RigLook look = Body().DefaultLook();
    std::vector<std::string> errors;
    EXPECT_TRUE(Body().ReadLook(ReadAsset("rigs/" + r + ".json"), "rigs/" + r + ".json", look, errors)) << errors.front();
    // Parsed values are compared, so the file's spacing does not matter but every value does. A
    // prefab edited by hand fails here unless its description gives the same result.
    EXPECT_EQ(Body().BuildPrefab(look), ReadAsset("prefabs/characters/" + r + ".json"));
  }
}

TEST(RigTest, BadDescriptionsAreReportedAndFallBackToWorkingRigs) {
  // Each message carries the file, the path to the value and what was expected. List entries are
  // counted from 0: "belt" is accepted, so the fault of "cape" is at /accessories/1. Numbers out
  // of range move to the nearest limit, so a headSize of 9 becomes 1.2 and a legLength of -1
  // becomes 0.4.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"hair": "afro"})", "look.json: /hair: expected one of short, none, spiky"},
      {R"({"headwear": 3})", "look.json: /headwear: expected one of none, cap"},
      {R"({"accessories": ["belt", "cape"]})", "look.json: /accessories/1: expected one of backpack"},
      {R"({"accessories": "belt"})", "look.json: /accessories: expected a list of names"},
      {R"({"headSize": 9})", "look.json: /headSize: expected 0.3 to 1.2, got 9; using 1.2"},
      {R"({"legLength": -1})", "look.json: /legLength: expected 0.4 to 1.6, got -1; using 0.4"},
      {R"({"scale": "big"})", "look.json: /scale: expected a number"},
      {R"({"top": "red"})", "look.json: /top: expected a colour"},
      {R"({"shorts": "yes"})", "look.json: /shorts: expected true or false"},
      {R"({"tail": true})", "look.json: /tail: unknown key"},
      {R"([1])", "look.json: /: expected a character description object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    RigLook look = Body().DefaultLook();
    std::vector<std::string> errors;
    // ReadLook returns false here, yet the look stays usable, as the prefab built from it below
    // shows.
    EXPECT_FALSE(Body().ReadLook(Json::parse(c.json), "look.json", look, errors));
    // One bad value gives one report, with no follow-up errors.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    std::multimap<std::string, std::string> names;
    Names(Body().BuildPrefab(look), "", names);
    for (const RigBone& b : Body().bones()) EXPECT_EQ(names.count(b.name), 1u) << b.name;
    // The bones alone would satisfy the loop above, so this count makes sure that the visible
    // parts were built as well.
    EXPECT_GT(names.size(), 60u) << "the whole body is there";
  }
}

// Each case is one node of a small body plan; a bad one is reported and left out, the rest built.
TEST(RigTest, BadBodyPlansAreReportedWithFileAndPathAndTheNodeLeftOut) {
  // The text stops inside the children list, after a good Hips node and a comma. Each case adds
  // its node and the closing brackets, which puts the node at index 1 and explains /children/1 in
  // the messages.
  const std::string head = R"({"numbers": {"size": [1, 0.5, 2]}, "colors": {"skin": "#FFCC99"},
    "accessories": ["hat"], "lengths": [["k", "size * 2"]], "children": [{"bone": "Hips", "at": [0, "k", 0]}, )";
  struct Case {
    const char* node;
    const char* error;
  } cases[] = {
      {R"({"part": "P", "size": "k + q", "color": "skin"})", "plan.json: /children/1/size: expected an expression of lengths: unknown length \"q\""},
      {R"({"part": "P", "size": "k * (1", "color": "skin"})", "/children/1/size: expected an expression of lengths: expected \")\""},
      {R"({"part": "P", "size": "k *", "color": "skin"})", "/children/1/size: expected an expression of lengths"},
      {R"({"part": "P", "size": 1, "color": "hair"})", "plan.json: /children/1/color: expected a colour slot, got \"hair\""},
      {R"({"part": "P", "size": 1, "color": {"slot": "skin"}})", "/children/1/color: expected {\"slot\": name, \"shade\": factor}"},
      {R"({"part": "P", "size": 1})", "/children/1/color: expected the part's colour"},
      {R"({"part": "P", "size": [1, 2], "color": "skin"})", "/children/1/size: expected [x, y, z] or one value"},
      {R"({"part": "P", "size": 1, "color": "skin", "when": ["cape"]})", "/children/1/when/0: expected an accessory, a flag or choice:option"},
      {R"({"part": "P", "size": 1, "color": "skin", "children": []})", "/children/1/children: unknown key of a part"},
      {R"({"bone": "B", "size": 1})", "/children/1/size: unknown key of a bone or attachment"},
      {R"({"bone": "B", "part": "P"})", "/children/1: expected one of \"bone\", \"attachment\" or \"part\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    std::vector<std::string> errors;
    const auto plan = RigTemplate::FromJson(Json::parse(head + c.node + "]}"), "plan.json", errors);
    // A fault in one node still yields a plan; only a document that is no object at all gives
    // none, as checked at the end.
    ASSERT_TRUE(plan);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    const Json prefab = plan->BuildPrefab(plan->DefaultLook());
    ASSERT_EQ(prefab["children"].size(), 1u) << "the bad node is left out";
    // The first number of "size" is its default, 1, so k is 1 * 2 and Hips stands at a height of
    // 2. This shows that the good neighbour kept its place.
    EXPECT_EQ(prefab["children"][0]["position"], Json::array({0, 2, 0}));
  }
  std::vector<std::string> errors;
  EXPECT_FALSE(RigTemplate::FromJson(Json::array(), "plan.json", errors));
  EXPECT_EQ(errors, std::vector<std::string>{"plan.json: /: expected a rig template object"});
}

// Conditions pick variants, shades darken a slot, arithmetic runs in the order written.
TEST(RigTest, ConditionsShadesAndLengthsMakeTheParts) {
  std::vector<std::string> errors;
  // A length may use the ones listed before it. With w at 4, half is 2 and x is -(2 + 1) * 3 = -9.
  const auto plan = RigTemplate::FromJson(Json::parse(R"({
    "numbers": {"w": [2, 1, 4]}, "colors": {"skin": [1, 0.5, 0]}, "choices": {"hair": ["short", "long"]},
    "accessories": ["hat", "scarf"], "flags": ["shorts"], "clips": ["idle", "run"],
    "lengths": [["half", "w / 2"], ["x", "-(half + 1) * 3"]], "mesh": "primitive/box",
    "children": [
      {"part": "Hat", "when": ["hat|scarf"], "size": "half", "color": {"slot": "skin", "shade": 0.5}},
      {"part": "Long", "when": ["hair:long", "!shorts"], "at": ["x", 0, 0], "size": [1, "w", 1], "color": "#102030", "glow": true},
      {"attachment": "Grip", "at": [0, "-half", 0]}]})"),
                                         "plan.json", errors);
  ASSERT_TRUE(plan && errors.empty()) << errors.front();
  RigLook look = plan->DefaultLook();
  // This replaces the default w of 2 with 4, so the results below also prove that lengths are
  // computed from the look and not fixed when the plan is parsed.
  ASSERT_TRUE(plan->ReadLook(Json::parse(R"({"name": "Kid", "w": 4, "hair": "long", "accessories": ["scarf"]})"), "kid.json",
                             look, errors))
      << errors.front();
  const Json prefab = plan->BuildPrefab(look);
  EXPECT_EQ(prefab["name"], "Kid");
  EXPECT_EQ(prefab["components"][0]["clips"], Json::array({"idle", "run"}));
  // The bar in "hat|scarf" means either one, so the scarf alone brings in the Hat part. The
  // entries of a "when" list must all hold: the hair is long and shorts are off.
  ASSERT_EQ(prefab["children"].size(), 3u);
  // A single size value applies to all three axes, here half = 2.
  EXPECT_EQ(prefab["children"][0]["scale"], Json::array({2, 2, 2}));
  // Half of skin is 0.5, 0.25, 0; scaled to 255 and rounded, that is 128, 64, 0, or 80 40 00 in
  // hex.
  EXPECT_EQ(prefab["children"][0]["components"][0]["color"], "#804000");
  EXPECT_EQ(prefab["children"][1]["position"], Json::array({-9, 0, 0}));
  // A part marked "glow" repeats its own colour as the emissive one.
  EXPECT_EQ(prefab["children"][1]["components"][0]["emissive"], "#102030");
  // A minus sign works in front of a name too: -half is -2.
  EXPECT_EQ(prefab["children"][2]["position"], Json::array({0, -2, 0}));
  EXPECT_EQ(plan->attachments(), (std::vector<RigBone>{{"Grip", ""}}));

  // Read into the same look: the empty list must replace the scarf, not add to it. Grip has no
  // condition, so it is the one child that remains.
  ASSERT_TRUE(plan->ReadLook(Json::parse(R"({"shorts": true, "accessories": []})"), "kid.json", look, errors));
  EXPECT_EQ(plan->BuildPrefab(look)["children"].size(), 1u) << "no hat, no scarf; shorts hide the long part";
}

}  // namespace
}  // namespace vt::test
