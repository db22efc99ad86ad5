// Rigs as data: every character prefab has the rig's bones and attachment points, every hero
// clip addresses only those bones, the prefabs match their descriptions, and bad
// descriptions are reported with safe defaults.

#include "engine/anim/rig.h"
#include "engine/base/paths.h"
#include "engine/scene/data_loader.h"
#include "tests/anim/anim_fixture.h"

#include <filesystem>
#include <map>

namespace vt::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Stems(const char* folder, const char* prefix = "") {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(AssetPath(folder)))
    if (e.path().extension() == ".json" && e.path().stem().string().starts_with(prefix))
      out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

Json ReadAsset(const std::string& relative) {
  Json j;
  std::string error;
  EXPECT_TRUE(ReadJsonFile(AssetPath(relative).string(), j, error)) << error;
  return j;
}

// Every object name of a prefab with the name of its parent ("" for the root's children).
void Names(const Json& node, const std::string& parent, std::multimap<std::string, std::string>& out) {
  for (const Json& child : node.value("children", Json::array())) {
    out.emplace(child.value("name", ""), parent);
    Names(child, child.value("name", ""), out);
  }
}

TEST(RigTest, EveryCharacterHasTheBonesAndAttachmentPointsAndEveryHeroClipFindsItsBones) {
  const auto characters = Stems("prefabs/characters");
  ASSERT_GE(characters.size(), 8u) << "seven runners and the chaser";
  const auto clips = Stems("clips", "hero_");
  ASSERT_GE(clips.size(), 9u);
  for (const std::string& c : characters) {
    SCOPED_TRACE(c);
    std::multimap<std::string, std::string> names;
    Names(ReadAsset("prefabs/characters/" + c + ".json"), "", names);
    for (const auto* list : {&RigBones(), &RigAttachments()})
      for (const RigBone& b : *list) {
        ASSERT_EQ(names.count(b.name), 1u) << b.name << " must be there exactly once";
        EXPECT_EQ(names.find(b.name)->second, b.parent ? b.parent : "") << b.name;
      }
    for (const std::string& clipName : clips) {
      std::vector<std::string> errors;
      auto clip = AnimationClip::FromJson(ReadAsset("clips/" + clipName + ".json"), clipName, errors);
      EXPECT_TRUE(errors.empty()) << clipName << ": " << errors.front();
      for (const ClipCurve& curve : clip->curves)
        EXPECT_EQ(names.count(curve.path), 1u) << clipName << " animates \"" << curve.path << "\"";
    }
  }
}

TEST(RigTest, CharacterPrefabsAreWhatTheirDescriptionsMake) {
  const auto rigs = Stems("rigs");
  ASSERT_FALSE(rigs.empty());
  for (const std::string& r : rigs) {
    SCOPED_TRACE(r + " (run tools/rig_generator after changing a description)");
    RigLook look;
    std::vector<std::string> errors;
    EXPECT_TRUE(ReadRigDescription(ReadAsset("rigs/" + r + ".json"), look, errors)) << errors.front();
    EXPECT_EQ(BuildRigPrefab(look), ReadAsset("prefabs/characters/" + r + ".json"));
  }
}

TEST(RigTest, BadDescriptionsAreReportedAndFallBackToWorkingRigs) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"hair": "afro"})", "hair: unknown style"},
      {R"({"headwear": "crown"})", "headwear: unknown kind"},
      {R"({"accessories": ["cape"]})", "accessories: unknown \"cape\""},
      {R"({"headSize": 9})", "headSize: must be within"},
      {R"({"legLength": -1})", "legLength: must be within"},
      {R"({"top": "red"})", "top: expected a colour"},
      {R"({"tail": true})", "unknown field \"tail\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    RigLook look;
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadRigDescription(Json::parse(c.json), look, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    std::multimap<std::string, std::string> names;
    Names(BuildRigPrefab(look), "", names);
    for (const RigBone& b : RigBones()) EXPECT_EQ(names.count(b.name), 1u) << b.name;
  }
}

}  // namespace
}  // namespace vt::test
