// The clear-path proof on small chunks built for each case, with the game's own runner (its
// character template and the world's gravity): what must be gone around, jumped, rolled under
// or run up, what rolls at the runner, and what two chunks do where they meet.

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "runner/hero_controller.h"
#include "tools/validate_content/content_checks.h"
#include "world/create_pool_terrains.h"
#include "world/terrain_controller.h"
#include "world/track_rules.h"
#include "world/world_physics.h"

#include <gmock/gmock.h>

namespace vt::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr float kLength = 40;

std::string Num(float v) { return std::to_string(v); }
std::string Vec(float x, float y, float z) { return "[" + Num(x) + ", " + Num(y) + ", " + Num(z) + "]"; }

/// An obstacle of one box: `lane`, from `bottom` to `top`, `depth` long with its centre at `z`.
std::string Box(const std::string& name, int lane, float z, float bottom, float top, float depth,
                const std::string& extra = "", int type = 0) {
  return R"({"name": ")" + name + R"(", "tag": "Barrier", "layer": "MCG-Barrier", "position": )" +
         Vec(5.0f * static_cast<float>(lane), 0.5f * (bottom + top), z) + R"(, "scale": )" + Vec(3.4f, top - bottom, depth) +
         R"(, "components": [{"type": "BoxCollider"}, {"type": "BarrierInformation", "typeBarrier": )" + std::to_string(type) +
         R"(}, {"type": "BarrierController", "lengthBarrier": )" + Num(depth) + extra + "}]}";
}
std::string Wall(const std::string& name, int lane, float z) { return Box(name, lane, z, 0, 8, 2); }

/// A train standing or rolling (speedMove) in a lane: a body and a roof to run on.
std::string Train(const std::string& name, int lane, float z, float length, float speedMove = 0) {
  const std::string at = Vec(5.0f * static_cast<float>(lane), 0, z);
  return R"({"name": ")" + name + R"(", "tag": "GroundTrain", "position": )" + at +
         R"(, "components": [{"type": "BarrierController", "lengthBarrier": )" + Num(length) + R"(, "speedMove": )" +
         Num(speedMove) + R"(}], "children": [
      {"name": "Body", "layer": "MCG-Barrier", "position": [0, 2.5, 0], "scale": [3.2, 5, )" + Num(length) + R"(],
       "components": [{"type": "BoxCollider"}, {"type": "BarrierInformation"}]},
      {"name": "Roof", "layer": "MCG-Terrain", "position": [0, 5.5, 0], "scale": [3.2, 1, )" + Num(length) + R"(],
       "components": [{"type": "BoxCollider"}, {"type": "BarrierInformation", "typeBarrier": 2}]}]})";
}
/// A ramp in a lane that rises from the ground at `from` to `height` at `to`.
std::string Ramp(int lane, float from, float to, float height) {
  const float run = to - from;
  const float degrees = -std::atan2(height, run) * 180.0f / 3.14159265f;
  const float slope = std::sqrt(run * run + height * height);
  // A box 1 thick whose top face is the slope.
  const float c = std::cos(std::atan2(height, run)), s = std::sin(std::atan2(height, run));
  return R"({"name": "Ramp", "layer": "MCG-Terrain", "position": )" +
         Vec(5.0f * static_cast<float>(lane), 0.5f * height - 0.5f * c, 0.5f * (from + to) + 0.5f * s) +
         R"(, "rotation": )" + Vec(degrees, 0, 0) + R"(, "scale": )" + Vec(3.4f, 1, slope) +
         R"(, "components": [{"type": "BoxCollider"}, {"type": "BarrierInformation", "typeBarrier": 2}]})";
}
/// Ground under the whole chunk, or only where z is outside (gapFrom, gapTo).
std::string Ground(float gapFrom = 0, float gapTo = 0) {
  auto piece = [](float from, float to) {
    return R"({"name": "Ground3", "tag": "MCG-Terrain", "layer": "MCG-Terrain", "position": )" +
           Vec(0, -3, 0.5f * (from + to)) + R"(, "scale": )" + Vec(15, 6, to - from) +
           R"(, "components": [{"type": "BoxCollider"}]})";
  };
  const float from = -kLength / 2 - 2, to = kLength / 2 + 2;
  if (gapFrom == gapTo) return piece(from, to);
  return piece(from, gapFrom) + ", " + piece(gapTo, to);
}

class ClearPathTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    previousSink_ = new LogSink(SetLogSink([](std::string_view) {}));
    engine_ = new Engine();
    PrepareContentChecks();
  }
  static void TearDownTestSuite() {
    delete engine_;
    engine_ = nullptr;
    SetLogSink(std::move(*previousSink_));
    delete previousSink_;
  }
  void SetUp() override {
    root = engine_->CreateObject("Track");
    root->SetActive(false);
    LoadReport report;
    SceneObject* hero = BuildObject(Json::parse(R"({"prefab": "runner/hero_001"})"), root, report, "hero", true);
    ASSERT_TRUE(hero && hero->GetComponent<HeroController>()) << report.Summary();
    reach = ReachOf(*hero->GetComponent<HeroController>(), WorldPhysics{}.gravity.y);
  }
  void TearDown() override { engine_->DestroyNow(root); }

  /// A chunk of three lanes with `obstacles` (nodes) shown and `instead` hidden on reuse.
  SceneObject* Chunk(const std::string& code, const std::string& obstacles, const std::string& ground = Ground(),
                     const std::string& instead = "") {
    const std::string text = R"({"name": ")" + code + R"(", "components": [{"type": "TerrainInformation",
      "codeTerrain": ")" + code + R"(", "lengthTerrain": )" + Num(kLength) + R"(,
      "containDisplays": "ContainDisplays", "containInsteads": "ContainInsteads", "coinDisplays": "CoinDisplays",
      "coinInsteads": "CoinInsteads"}], "children": [)" + ground + R"(,
      {"name": "ContainDisplays", "children": [)" + obstacles + R"(]}, {"name": "ContainInsteads", "children": [)" +
                             instead + R"(]}, {"name": "CoinDisplays"}, {"name": "CoinInsteads"}]})";
    LoadReport report;
    SceneObject* chunk = BuildObject(Json::parse(text), root, report, code, true);
    EXPECT_TRUE(report.ok()) << report.Summary();
    return chunk;
  }
  /// The speeds at which the chunk has no clear path; `blocker` gets the first one's blocker.
  std::vector<float> Blocked(const SceneObject& chunk, std::string* blocker = nullptr) {
    TrackStretch stretch;
    stretch.Add(chunk, kLength / 2, chunk.name(), [](const SceneObject& o) { return o.activeSelf(); });
    stretch.length = kLength;
    stretch.Seal();
    std::vector<float> blocked;
    for (float speed : SampledRunSpeeds()) {
      const ClearPath path = FindClearPath(stretch, reach, speed, kNumEditSpeed);
      if (path.clear) continue;
      if (blocker && blocked.empty()) *blocker = path.blocker;
      blocked.push_back(speed);
    }
    return blocked;
  }
  /// The problems of a normal scene made of `codes` (it wraps around) and a second one of the
  /// first code alone.
  std::vector<std::string> Problems(const std::vector<SceneObject*>& chunks) {
    auto* pool = engine_->CreateObject("Pool", root)->AddComponent<CreatePoolTerrains>();
    auto* terrain = engine_->CreateObject("Camera", root)->AddComponent<TerrainController>();
    terrain->numEditSpeed = kNumEditSpeed;
    std::vector<std::string> codes;
    for (SceneObject* c : chunks) {
      pool->listTypeTerrain.emplace_back(c);
      codes.push_back(c->name());
    }
    pool->listSceneTerrain = {{codes}};
    terrain->listIndexScenesNormal = {0};
    return CheckClearPaths(*pool, *terrain, reach);
  }

  static constexpr float kNumEditSpeed = 27;
  static inline Engine* engine_ = nullptr;
  static inline LogSink* previousSink_ = nullptr;
  SceneObject* root = nullptr;
  RunnerReach reach;
};

TEST_F(ClearPathTest, EachKindOfObstacleIsMetTheWayItAllows) {
  const struct {
    const char* name;
    std::string obstacles;
    const char* blocker;  // nullptr: a clear path at every speed
  } cases[] = {
      {"open track", R"({"name": "Nothing"})", nullptr},
      {"a wall of three full-height barriers", Wall("WallL", -1, 0) + "," + Wall("WallM", 0, 0) + "," + Wall("WallR", 1, 0),
       "ContainDisplays/Wall"},
      {"the wall with a gap", Wall("WallL", -1, 0) + "," + Wall("WallR", 1, 0), nullptr},
      {"low barriers across the track are jumped", Box("LowL", -1, 0, 0, 1.25f, 0.5f) + "," + Box("LowM", 0, 0, 0, 1.25f, 0.5f) +
       "," + Box("LowR", 1, 0, 0, 1.25f, 0.5f), nullptr},
      {"raised bars across the track are rolled under", Box("BarL", -1, 0, 1.65f, 4, 0.4f) + "," + Box("BarM", 0, 0, 1.65f, 4, 0.4f) +
       "," + Box("BarR", 1, 0, 1.65f, 4, 0.4f), nullptr},
      {"a bar too low to roll under", Box("BarL", -1, 0, 1.0f, 8, 0.4f) + "," + Box("BarM", 0, 0, 1.0f, 8, 0.4f) + "," +
       Box("BarR", 1, 0, 1.0f, 8, 0.4f), "ContainDisplays/Bar"},
      {"slow patches across the track are run through", Box("SandL", -1, 0, -0.2f, 0.3f, 6, "", 3) + "," +
       Box("SandM", 0, 0, -0.2f, 0.3f, 6, "", 3) + "," + Box("SandR", 1, 0, -0.2f, 0.3f, 6, "", 3), nullptr},
      {"standing trains in every lane", Train("TrainL", -1, 5, 20) + "," + Train("TrainM", 0, 5, 20) + "," + Train("TrainR", 1, 5, 20),
       "/Body"},
      {"standing trains, one reached up a ramp", Train("TrainL", -1, 5, 20) + "," + Train("TrainM", 0, 5, 20) + "," +
       Train("TrainR", 1, 5, 20) + "," + Ramp(0, -17, -5, 6), nullptr},
      {"a rolling train in the only free lane", Train("SideL", -1, 0, kLength) + "," + Train("SideR", 1, 0, kLength) + "," +
       Train("Rolling", 0, 10, 10, -0.05f), "ContainDisplays/Rolling/Body"},
      {"the free lane without the train", Train("SideL", -1, 0, kLength) + "," + Train("SideR", 1, 0, kLength), nullptr},
  };
  for (const auto& c : cases) {
    std::string blocker;
    const std::vector<float> blocked = Blocked(*Chunk("C01", c.obstacles), &blocker);
    if (!c.blocker) EXPECT_THAT(blocked, ::testing::IsEmpty()) << c.name << ": " << blocker;
    else EXPECT_THAT(blocked, ::testing::SizeIs(SampledRunSpeeds().size())) << c.name;
    if (c.blocker) EXPECT_THAT(blocker, HasSubstr(c.blocker)) << c.name;
  }
}

TEST_F(ClearPathTest, AGapLongerThanAJumpAtTheStartSpeedFailsOnlyThere) {
  const std::vector<float> speeds = SampledRunSpeeds();
  // Midway between a jump's length at the start speed and at the highest one.
  const float shortest = JumpSeconds(reach, speeds.front()) * speeds.front() * kNumEditSpeed;
  const float longest = JumpSeconds(reach, speeds.back()) * speeds.back() * kNumEditSpeed;
  ASSERT_LT(shortest + 6, longest);
  const float gap = 0.5f * (shortest + longest);
  std::string blocker;
  const std::vector<float> blocked = Blocked(*Chunk("G01", R"({"name": "Nothing"})", Ground(-gap / 2, gap / 2)), &blocker);
  ASSERT_FALSE(blocked.empty());
  EXPECT_FLOAT_EQ(blocked.front(), speeds.front());
  EXPECT_LT(blocked.back(), speeds.back());
  EXPECT_THAT(blocker, HasSubstr("no ground"));
}

TEST_F(ClearPathTest, ProblemsNameTheChunkTheObstacleAndTheSpeed) {
  SceneObject* open = Chunk("A01", R"({"name": "Nothing"})");
  SceneObject* walled = Chunk("W01", Wall("WallL", -1, 0) + "," + Wall("WallM", 0, 0) + "," + Wall("WallR", 1, 0));
  EXPECT_THAT(Problems({open, walled}),
              ::testing::ElementsAre(AllOf(HasSubstr("chunk W01"), HasSubstr("W01: ContainDisplays/Wall"),
                                           HasSubstr("speed 0.75 (20 units/s)"), HasSubstr("lane"))));
}

TEST_F(ClearPathTest, TwoChunksFairAloneCanCloseEveryLaneWhereTheyMeet) {
  // The first chunk ends with two lanes closed, the second starts with the third closed.
  SceneObject* ending = Chunk("E01", Wall("EndL", -1, kLength / 2 - 1) + "," + Wall("EndM", 0, kLength / 2 - 1));
  SceneObject* starting = Chunk("S01", Wall("StartR", 1, -kLength / 2 + 1));
  const std::vector<std::string> problems = Problems({ending, starting});
  EXPECT_THAT(problems, ::testing::Contains(AllOf(HasSubstr("join E01 -> S01"), HasSubstr("S01: ContainDisplays/StartR"))));
  EXPECT_THAT(problems, ::testing::Each(Not(HasSubstr("chunk "))));
}

TEST_F(ClearPathTest, EveryWayAnObstacleMayShowIsProven) {
  // The right lane holds a low barrier that, half the time, gives way to a wall.
  const std::string maybe = Box("Maybe", 1, 0, 0, 1.25f, 0.5f, R"(, "percentShow": 50, "objectOther": ["ContainInsteads/Instead"])");
  SceneObject* chunk = Chunk("V01", Wall("WallL", -1, 0) + "," + Wall("WallM", 0, 0) + "," + maybe, Ground(), Wall("Instead", 1, 0));
  EXPECT_THAT(Problems({chunk}), ::testing::ElementsAre(HasSubstr("chunk V01 with V01 hiding ContainDisplays/Maybe:")));
}

}  // namespace
}  // namespace vt::test
