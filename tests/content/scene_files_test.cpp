// Scene files from disk: a file of the wrong shape is refused with its name and leaves the scene
// in place, and references between roots resolve in the scene being loaded, never in the one
// it replaces.

#include "engine/base/paths.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/engine_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace vt::test {
namespace {

using ::testing::HasSubstr;

// Gives each test an empty content root in the temporary folder, where it writes small scene files
// and loads them through the engine's scene manager. The tests then compare the load report with
// the objects that can be found in the engine. Setup registers Recorder so that scene files can
// name it as a component type, and teardown restores the former content root.
class SceneFilesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterComponent<Recorder>();
    // Must be read before SetContentRoot replaces it, or TearDown would have nothing to go back
    // to.
    previousRoot = ContentRoot();
    // The process id keeps test processes that run at the same time out of each other's folders.
    root = std::filesystem::temp_directory_path() /
           ("vt_scene_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "assets" / "scenes");
    SetContentRoot(root);
  }
  void TearDown() override {
    // Restored before the folder is deleted, so the content root does not point at a removed path.
    SetContentRoot(previousRoot);
    std::filesystem::remove_all(root);
    EngineTest::TearDown();
  }
  void Write(const std::string& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load; writing the same name again replaces the old text.
    std::ofstream(root / "assets" / "scenes" / file) << text;
  }

  std::filesystem::path root, previousRoot;
};

TEST_F(SceneFilesTest, AFileOfTheWrongShapeIsRefusedWithItsNameAndTheSceneStays) {
  Write("first.json", R"({"objects": [{"name": "Kept"}]})");
  ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"[]", "scenes/broken.json: /: expected an object"},
      {R"({"objects": 5})", "scenes/broken.json: /objects: expected a list"},
      {R"({"objects": [{"name": "A"}, )", "broken.json: not valid JSON"},
      {"", "broken.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    Write("broken.json", c.text);
    EXPECT_FALSE(engine.scenes().LoadSceneNow("Broken")) << c.text;
    EXPECT_THAT(engine.scenes().lastReport().errors, ::testing::Contains(HasSubstr(c.expected))) << c.text;
    // A refused load must leave both the active scene's name and its objects as they were, after
    // every case.
    EXPECT_EQ(engine.scenes().activeScene(), "First");
    EXPECT_TRUE(engine.Find("Kept"));
  }
  Write("broken.json", std::string(100000, '[') + std::string(100000, ']'));
  EXPECT_FALSE(engine.scenes().LoadSceneNow("Broken"));
  EXPECT_THAT(engine.scenes().lastReport().errors, ::testing::Contains(HasSubstr("broken.json: nested deeper")));

  // A node of the wrong kind is one error; the rest of the scene loads.
  Write("broken.json", R"({"objects": [5, {"name": "Good"}]})");
  // Here the load succeeds although the report holds an error: the number 5 is skipped and its
  // sibling is still built.
  EXPECT_TRUE(engine.scenes().LoadSceneNow("Broken"));
  EXPECT_THAT(engine.scenes().lastReport().errors, ::testing::ElementsAre(HasSubstr("scenes/broken.json")));
  EXPECT_TRUE(engine.Find("Good"));
}

TEST_F(SceneFilesTest, ReferencesResolveInTheNewSceneNotTheOneItReplaces) {
  Write("first.json", R"({"objects": [{"name": "Fog"}, {"name": "Sun"},
      {"name": "Camera", "components": [{"type": "Recorder", "target": "/Fog"}]}]})");
  Write("second.json", R"({"objects": [{"name": "Camera", "components": [{"type": "Recorder", "target": "/Fog"}]},
      {"name": "Light", "components": [{"type": "Recorder", "target": "/Keeper/Sun"}]}]})");
  ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
  ASSERT_TRUE(engine.scenes().lastReport().ok()) << engine.scenes().lastReport().Summary();
  EXPECT_EQ(engine.Find("Camera")->GetComponent<Recorder>()->target.get(), engine.Find("Fog"));
  // What survives loads is part of every scene.
  SceneObject* keeper = engine.CreateObject("Keeper");
  // Sun moves under Keeper before the second load, so it outlives its scene and its path becomes
  // /Keeper/Sun, the one second.json refers to.
  engine.Find("Sun")->SetParent(keeper);
  engine.DontDestroyOnLoad(keeper);

  ASSERT_TRUE(engine.scenes().LoadSceneNow("Second"));
  EXPECT_EQ(engine.Find("Fog"), nullptr);
  // Both scenes have a Camera that targets /Fog, but only the first has a Fog; a target found here
  // would have come from the replaced scene.
  EXPECT_EQ(engine.Find("Camera")->GetComponent<Recorder>()->target.get(), nullptr);
  // Exactly one error is allowed, which also shows that the reference to /Keeper/Sun was not
  // reported.
  EXPECT_THAT(engine.scenes().lastReport().errors,
              ::testing::ElementsAre(AllOf(HasSubstr("scenes/second.json"), HasSubstr("reference \"/Fog\" not found"))));
  EXPECT_EQ(engine.Find("Light")->GetComponent<Recorder>()->target.get(), engine.Find("Sun"));
}

}  // namespace
}  // namespace vt::test
