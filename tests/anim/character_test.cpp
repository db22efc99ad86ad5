// Characters loaded through the engine as the game loads them: every prefab builds without a
// content error, every hero clip binds every curve, and the poses keep the figure above the
// ground (a sinking foot or a head through the floor is a clip fault).

#include "engine/anim/rig.h"
#include "engine/base/paths.h"
#include "engine/render/render_components.h"
#include "engine/scene/data_loader.h"
#include "tests/anim/anim_fixture.h"

#include <filesystem>

namespace vt::test {
namespace {

class CharacterTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    RegisterRenderComponents();
  }
};

// How far below the soles a part may dip: the bevels and the bounce of a landing.
constexpr float kGroundSlack = 0.12f;

TEST_F(CharacterTest, EveryCharacterPlaysEveryHeroClipAboveTheGround) {
  std::vector<std::string> characters, clips;
  for (const auto& e : std::filesystem::directory_iterator(AssetPath("prefabs/characters")))
    characters.push_back(e.path().stem().string());
  for (const auto& e : std::filesystem::directory_iterator(AssetPath("clips")))
    if (e.path().stem().string().starts_with("hero_")) clips.push_back(e.path().stem().string());
  ASSERT_FALSE(characters.empty());
  for (const std::string& c : characters) {
    SCOPED_TRACE(c);
    LoadReport report;
    SceneObject* hero = BuildObject(Json{{"prefab", "characters/" + c}}, nullptr, report, c);
    ASSERT_TRUE(report.ok()) << report.Summary();
    auto* anim = hero->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    const char* probes[] = {"LeftFootTip", "RightFootTip", "Head", "LeftHand", "RightHand", "Hips"};
    for (const std::string& clipName : clips) {
      SCOPED_TRACE(clipName);
      auto clip = AssetRef<AnimationClip>::Named(clipName);
      ASSERT_TRUE(clip);
      anim->Play(clip);
      AnimationState* state = anim->State(clip.get());
      state->SetTime(0);
      float lowest = 1e9f;
      const char* lowestPart = "";
      for (int frame = 0; frame * (1 / 60.0f) <= clip->length; ++frame) {
        engine.Tick(1.0 / 60.0);
        for (const char* p : probes) {
          const float y = hero->FindDescendant(p)->transform().position().y;
          if (y < lowest) lowest = y, lowestPart = p;
        }
      }
      EXPECT_GE(lowest, -kGroundSlack) << lowestPart << " goes through the ground";
    }
    EXPECT_TRUE(logs.empty()) << ::testing::PrintToString(logs);
    engine.DestroyImmediate(hero);
  }
}

}  // namespace
}  // namespace vt::test
