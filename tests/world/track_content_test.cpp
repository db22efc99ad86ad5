// The track content: every chunk template, the world prefabs, the track models and the skies
// load without errors, the track keeps its rules (world/track_rules.h), and what the runner
// meets holds up when sampled with rays: ground under the runner that tells the right lane count,
// chunks that join level and equally wide, tunnels and bridges that open and close, lanes clear
// of everything but the obstacles, obstacles and coins built as the runner and the chunk reset
// read them, and crossroads that turn both ways.

#include "core/modules.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/paths.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_format.h"
#include "engine/render/render_components.h"
#include "engine/render/sky_material.h"
#include "engine/scene/data_loader.h"
#include "tests/engine/engine_fixture.h"
#include "world/create_pool_terrains.h"
#include "world/barrier_controller.h"
#include "world/barrier_information.h"
#include "world/crossroads.h"
#include "core/register_game.h"
#include "world/item_information.h"
#include "world/register_world.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"
#include "world/terrain_package.h"
#include "world/track_rules.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace vt::test {
namespace {

constexpr float kSampleStep = 0.5f;

int LanesForWidth(float width) { return width > 20 ? 5 : width > 15 ? 4 : 3; }

std::vector<float> LaneXs(int lanes) {
  if (lanes == 5) return {-10, -5, 0, 5, 10};
  if (lanes == 4) return {-5, 0, 5, 10};
  return {-5, 0, 5};
}

/// What a chunk looks like to the runner where it starts and where it ends.
struct Profile {
  int lanes = 0;
  float height = 0;
  bool operator==(const Profile&) const = default;
};

struct ChunkFacts {
  std::string name;
  std::string code;
  float length = 0;
  bool menu = false;
  std::vector<std::string> alternatives;
  Profile start, end;
  /// Tunnel and bridge markers in track order.
  std::vector<std::string> markers;
};

/// Obstacles and collectibles stand in the lanes on purpose: the lanes must be clear of the rest.
bool IsTrackPiece(const SceneObject* o) {
  return o && (o->GetComponentInParent<BarrierController>() || o->GetComponentInParent<ItemInformation>());
}

/// The first solid that is neither ground nor an obstacle along the ray.
const SceneObject* FirstFixedSolid(const Vec3& from, const Vec3& dir, float length, int terrain) {
  std::vector<RaycastHit> hits;
  Physics::RaycastAll(hits, from, dir, length, Layers::kAll, false);
  for (const RaycastHit& h : hits)
    if (h.layer() != terrain && !IsTrackPiece(h.gameObject)) return h.gameObject;
  return nullptr;
}

std::string Describe(const Profile& p) {
  return std::to_string(p.lanes) + " lanes at y " + std::to_string(p.height);
}

class TrackContentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Every component and the interface's icons: the daily set's list of item models and
    // icons stands with the pick-ups it names.
    RegisterGameComponents();
    // Trains name their horn; the bank is made once and published again for every test.
    RegisterSoundBank();
    std::string error;
    package = TerrainPackage::FromFolder(AssetPath("chunks"), error);
    ASSERT_TRUE(package) << error;
    terrain = Layers::NameToLayer("MCG-Terrain");
  }
  void TearDown() override {
    ResetModulesToDefaults();
    EngineTest::TearDown();
  }

  SceneObject* BuildTemplate(const std::string& name, LoadReport& report) {
    const Json* node = package->Find(name);
    return node ? BuildObject(*node, nullptr, report, "chunks/" + name + ".json") : nullptr;
  }
  SceneObject* BuildPrefab(const std::string& name, LoadReport& report) {
    const Json* node = PrefabLibrary::Get(name, report);
    if (!node) {
      report.errors.push_back("no prefab " + name);
      return nullptr;
    }
    return BuildObject(*node, nullptr, report, "prefabs/" + name + ".json", true);
  }

  std::optional<RaycastHit> GroundBelow(float x, float z) {
    return Physics::Raycast({x, 4.5f, z}, {0, -1, 0}, 20, 1u << terrain, false);
  }

  /// Builds each template alone at the origin, hands it to `visit`, then removes it.
  template <class Visit>
  void ForEachTemplate(Visit visit) {
    for (const std::string& name : package->names) {
      LoadReport report;
      SceneObject* chunk = BuildTemplate(name, report);
      ASSERT_TRUE(chunk) << name;
      auto* info = chunk->GetComponent<TerrainInformation>();
      ASSERT_TRUE(info) << name << " has no TerrainInformation";
      visit(name, *chunk, *info);
      engine.DestroyImmediate(chunk);
    }
  }

  /// The lane count the runner reads at chunk-local z (ray up from below, as it casts it),
  /// checked against the name of the ground object it hits ("Ground4", "Water3", "Ramp3").
  int LanesAt(const std::string& chunk, float z) {
    auto hit = Physics::Raycast({0, -150, z}, {0, 1, 0});
    if (!hit || !hit->gameObject) {
      ADD_FAILURE() << chunk << ": nothing under the runner at z " << z;
      return 0;
    }
    const SceneObject& ground = *hit->gameObject;
    const int lanes = LanesForWidth(std::fabs(ground.transform().lossyScale().x));
    const std::string& n = ground.name();
    const bool named = (n.starts_with("Ground") || n.starts_with("Water") || n.starts_with("Ramp")) && std::isdigit(static_cast<unsigned char>(n.back()));
    EXPECT_TRUE(named && hit->layer() == terrain) << chunk << ": the first thing above (0, -150, " << z
                                                  << ") is " << n << ", not a ground object on MCG-Terrain";
    if (named) EXPECT_EQ(n.back() - '0', lanes) << chunk << ": " << n << " has x scale " << ground.transform().lossyScale().x;
    return lanes;
  }

  /// Samples the chunk where it stands: lane count and ground under every lane.
  ChunkFacts Facts(const std::string& name, SceneObject& chunk, TerrainInformation& info) {
    ChunkFacts f;
    f.name = name;
    f.code = info.codeTerrain;
    f.length = info.lengthTerrain;
    f.menu = info.supportMenu;
    f.alternatives = info.listTerrainRan;
    // A runner falling fast moves more than a unit per physics step: a thin ground box lets it
    // through.
    std::vector<Collider*> colliders;
    chunk.GetComponentsInChildren<Collider>(colliders);
    for (Collider* c : colliders) {
      const SceneObject& o = *c->gameObject();
      if (o.layer() != terrain || !(o.name().starts_with("Ground") || o.name().starts_with("Water"))) continue;
      EXPECT_GE(o.transform().lossyScale().y, 4.0f) << name << ": " << o.name() << " is too thin to land on at speed";
    }
    const float half = info.lengthTerrain / 2;
    for (float z = -half + kSampleStep / 2; z < half; z += kSampleStep) {
      const int lanes = LanesAt(name, z);
      for (float x : LaneXs(lanes)) {
        auto hit = GroundBelow(x, z);
        EXPECT_TRUE(hit) << name << ": no ground under lane x " << x << " at z " << z;
        // Every lane the runner may pick is reachable from the middle one.
        if (x == 0) continue;
        const SceneObject* wall = FirstFixedSolid({0, 1.2f, z}, {x > 0 ? 1.0f : -1.0f, 0, 0}, std::fabs(x), terrain);
        EXPECT_FALSE(wall) << name << ": " << lanes << " lanes at z " << z << ", but " << wall->name() << " walls off lane x " << x;
      }
    }
    const float edge = half - kSampleStep / 2;
    auto profile = [&](float z) {
      auto hit = GroundBelow(0, z);
      return Profile{LanesAt(name, z), hit ? std::round(hit->point.y * 10) / 10 : -99.0f};
    };
    f.start = profile(-edge);
    f.end = profile(edge);
    std::vector<std::pair<float, std::string>> markers;
    for (const char* m : {"startTunner", "endTunner", "startBridge", "endBridge"}) {
      std::vector<SceneObject*> found;
      CollectNamed(chunk, m, found);
      for (SceneObject* o : found) {
        auto* c = o->GetComponent<Collider>();
        EXPECT_TRUE(c && c->isTrigger()) << name << ": marker " << m << " needs a trigger collider";
        markers.emplace_back(o->transform().position().z, m);
      }
    }
    std::sort(markers.begin(), markers.end());
    for (auto& [z, m] : markers) f.markers.push_back(m);
    return f;
  }

  static void CollectNamed(SceneObject& root, const std::string& name, std::vector<SceneObject*>& out) {
    if (root.name() == name) out.push_back(&root);
    for (SceneObject* c : root.transform().children()) CollectNamed(*c, name, out);
  }

  std::vector<ChunkFacts> AllFacts() {
    std::vector<ChunkFacts> all;
    ForEachTemplate([&](const std::string& name, SceneObject& chunk, TerrainInformation& info) {
      all.push_back(Facts(name, chunk, info));
    });
    return all;
  }

  struct Scenes {
    std::vector<std::vector<std::string>> codes;
    std::vector<int> normal, bonus, temple;
    int maxShowFront = 0;
  };
  /// The track pool and the camera's streamer from the world prefabs; null when they fail.
  std::pair<CreatePoolTerrains*, TerrainController*> BuildTrack() {
    LoadReport report;
    SceneObject* pool = BuildPrefab("world/track_pool", report);
    SceneObject* camera = BuildPrefab("world/main_camera", report);
    auto* create = pool ? pool->GetComponent<CreatePoolTerrains>() : nullptr;
    auto* controller = camera ? camera->GetComponent<TerrainController>() : nullptr;
    EXPECT_TRUE(create && controller) << report.Summary();
    return {create, controller};
  }
  Scenes ReadScenes() {
    Scenes s;
    auto [create, controller] = BuildTrack();
    if (!create || !controller) return s;
    for (const ListCodeTerrain& scene : create->listSceneTerrain) s.codes.push_back(scene.listTerrain);
    s.normal = controller->listIndexScenesNormal;
    s.bonus = controller->listIndexScenesBonus;
    s.temple = controller->listIndexScenesTemple;
    s.maxShowFront = controller->maxShowTerrainFront;
    return s;
  }

  std::shared_ptr<TerrainPackage> package;
  int terrain = 0;
  PhysicsSystem physics{engine};
};

TEST_F(TrackContentTest, EveryTemplatePrefabModelAndSkyLoadsWithoutErrors) {
  for (const std::string& name : package->names) {
    LoadReport report;
    BuildTemplate(name, report);
    EXPECT_TRUE(report.ok()) << report.Summary();
  }

  LoadReport report;
  for (const char* prefab : {"world/environment", "world/panel_fake_city", "world/panel_fake_temple",
                             "world/fake_fog_water", "world/track_pool", "world/main_camera"})
    EXPECT_TRUE(BuildPrefab(prefab, report)) << prefab;
  // The camera's references to other roots (the shared water-fog plane) resolve in a scene
  // that holds the world prefabs.
  ResolveAbsolute(report, nullptr);
  EXPECT_TRUE(report.ok()) << report.Summary();
  auto* controller = engine.FindObjectOfType<TerrainController>();
  ASSERT_TRUE(controller);
  EXPECT_TRUE(controller->fakeFogWater);

  int models = 0;
  for (const char* folder : {"models/track", "models/obstacles", "models/items"}) {
    for (const auto& entry : std::filesystem::directory_iterator(AssetPath(folder))) {
      Json model;
      std::string error;
      ASSERT_TRUE(ReadJsonFile(entry.path().string(), model, error)) << error;
      std::vector<std::string> errors;
      auto mesh = BuildModelMesh(model, entry.path().filename().string(), errors);
      EXPECT_THAT(errors, ::testing::IsEmpty()) << entry.path().filename();
      EXPECT_TRUE(mesh && !mesh->indices.empty()) << entry.path().filename();
      ++models;
    }
  }
  EXPECT_GT(models, 0);
  for (const char* sky : {"sky_normal", "sky_bonus", "sky_temple"}) EXPECT_TRUE(LoadSkyMaterialAsset(sky)) << sky;

  // Obstacles and pick-ups also stand alone, as a chunk's node names them.
  for (const char* folder : {"obstacles", "items"})
    for (const auto& entry : std::filesystem::directory_iterator(AssetPath(std::string("prefabs/") + folder))) {
      LoadReport one;
      EXPECT_TRUE(BuildPrefab(std::string(folder) + "/" + entry.path().stem().string(), one)) << entry.path();
      EXPECT_TRUE(one.ok()) << one.Summary();
    }
}

TEST_F(TrackContentTest, TheTrackKeepsItsRules) {
  auto [create, controller] = BuildTrack();
  ASSERT_TRUE(create && controller);
  if (create->listTypeTerrain.empty())
    for (const std::string& name : package->names) {
      LoadReport r;
      create->listTypeTerrain.emplace_back(BuildTemplate(name, r));
    }
  EXPECT_THAT(CheckTrackRules(*create, *controller), ::testing::IsEmpty());
}

TEST_F(TrackContentTest, GroundUnderTheRunnerMatchesTheLanesAndChunksJoin) {
  // Sampling checks the lane count and the ground under every lane along every chunk.
  const std::vector<ChunkFacts> all = AllFacts();
  std::map<std::string, const ChunkFacts*> byCode;
  for (const ChunkFacts& f : all) byCode[f.code] = &f;
  for (const ChunkFacts& f : all)
    for (const std::string& alt : f.alternatives)
      if (byCode.count(alt)) {
        EXPECT_EQ(byCode[alt]->start, f.start) << f.code << " and " << alt << " must start alike";
        EXPECT_EQ(byCode[alt]->end, f.end) << f.code << " and " << alt << " must end alike";
      }

  // Consecutive chunks meet at the same height with the same lanes, also where a scene wraps.
  const Scenes s = ReadScenes();
  for (std::size_t i = 0; i < s.codes.size(); ++i) {
    const auto& codes = s.codes[i];
    const bool wraps = std::find(s.normal.begin(), s.normal.end(), static_cast<int>(i)) != s.normal.end();
    for (std::size_t j = 0; j + 1 < codes.size() + (wraps ? 1 : 0); ++j) {
      const ChunkFacts* a = byCode[codes[j]];
      const ChunkFacts* b = byCode[codes[(j + 1) % codes.size()]];
      if (!a || !b) continue;
      EXPECT_EQ(a->end, b->start) << "scene " << i << ": " << a->code << " ends with " << Describe(a->end) << ", "
                                  << b->code << " starts with " << Describe(b->start);
    }
  }
}

TEST_F(TrackContentTest, TunnelsAndBridgesOpenAndCloseAlongEveryScene) {
  const std::vector<ChunkFacts> all = AllFacts();
  std::map<std::string, const ChunkFacts*> byCode;
  for (const ChunkFacts& f : all) byCode[f.code] = &f;
  const Scenes s = ReadScenes();
  for (std::size_t i = 0; i < s.codes.size(); ++i) {
    bool inTunnel = false, onBridge = false;
    for (const std::string& code : s.codes[i]) {
      if (!byCode.count(code)) continue;
      for (const std::string& m : byCode[code]->markers) {
        bool& state = m.ends_with("Tunner") ? inTunnel : onBridge;
        const bool opens = m.starts_with("start");
        EXPECT_NE(state, opens) << "scene " << i << ", " << code << ": " << m << " out of order";
        state = opens;
      }
    }
    EXPECT_FALSE(inTunnel) << "scene " << i << " ends inside a tunnel";
    EXPECT_FALSE(onBridge) << "scene " << i << " ends on a bridge";
  }
}

TEST_F(TrackContentTest, LanesAreClearOfEverythingButObstaclesExceptWhereTheyEnd) {
  ForEachTemplate([&](const std::string& name, SceneObject&, TerrainInformation& info) {
    const float half = info.lengthTerrain / 2;
    const int startLanes = LanesAt(name, -half + 0.25f);
    const std::vector<float> endXs = LaneXs(LanesAt(name, half - 0.25f));
    for (float x : LaneXs(startLanes)) {
      // At the runner's chest height, solids that are neither ground (ramps and decks are) nor
      // obstacles are in the way; only a lane that ends may meet one, and that is its buffer stop.
      const SceneObject* hit = FirstFixedSolid({x, 1.2f, -half + 0.1f}, {0, 0, 1}, info.lengthTerrain - 0.2f, terrain);
      if (!hit) continue;
      const bool laneEnds = std::find(endXs.begin(), endXs.end(), x) == endXs.end();
      EXPECT_TRUE(laneEnds && hit->name().starts_with("BufferStop")) << name << ": lane x " << x << " runs into " << hit->name();
    }
  });
}

TEST_F(TrackContentTest, ObstaclesAreBuiltAsTheRunnerReadsThem) {
  const int barrier = Layers::NameToLayer("MCG-Barrier");
  const std::set<std::string> rootTags{"Barrier", "GroundTrain", "MonoTrain"};
  int obstacles = 0;
  ForEachTemplate([&](const std::string& name, SceneObject& chunk, TerrainInformation&) {
    std::vector<BarrierInformation*> parts;
    chunk.GetComponentsInChildren<BarrierInformation>(parts, true);
    for (BarrierInformation* bi : parts) {
      const SceneObject& o = *bi->gameObject();
      const std::string where = name + ": " + o.Path();
      auto* c = o.GetComponent<Collider>();
      EXPECT_TRUE(c && !c->isTrigger()) << where << " needs a solid collider";
      if (o.name().starts_with("Wall")) {
        // The track's walls: side hits, and never cleared on a revival.
        EXPECT_TRUE(bi->neverDestroy) << where;
        EXPECT_EQ(bi->isWallLeft, o.transform().position().x < 0) << where;
        EXPECT_EQ(bi->isWallRight, o.transform().position().x > 0) << where;
        continue;
      }
      if (!IsTrackPiece(&o)) continue;
      ++obstacles;
      // Parts to stand on (roofs, ramps) are ground that never kills from below; the rest are obstacles.
      if (o.layer() == terrain) EXPECT_EQ(bi->typeBarrier, TypeBarrier::neverFall) << where;
      else EXPECT_EQ(o.layer(), barrier) << where << " is on neither MCG-Barrier nor MCG-Terrain";
      SceneObject* root = bi->parentBarrier.get();
      auto* controller = root ? root->GetComponent<BarrierController>() : nullptr;
      ASSERT_TRUE(controller) << where << ": its parentBarrier is no obstacle";
      EXPECT_TRUE(rootTags.count(root->tag())) << where << ": the obstacle is tagged " << root->tag();
      // The obstacle's length covers its parts, so that it is removed only once they are all behind.
      const Bounds b = c->bounds();
      const float rootZ = root->transform().position().z;
      EXPECT_LE(std::max(b.max.z - rootZ, rootZ - b.min.z), controller->lengthBarrier / 2 + 0.6f)
          << where << " reaches past the obstacle's length " << controller->lengthBarrier;
    }
  });
  EXPECT_GT(obstacles, 0);
}

TEST_F(TrackContentTest, EveryObstacleCoinAndPickUpCanShowAndCoinsPopIn) {
  ForEachTemplate([&](const std::string& name, SceneObject& chunk, TerrainInformation& info) {
    // What the chunk's reset shows, and what those pieces start with them or in their place.
    std::set<const SceneObject*> reached;
    std::vector<SceneObject*> todo;
    auto reach = [&](SceneObject* o) {
      if (o && reached.insert(o).second) todo.push_back(o);
    };
    if (SceneObject* d = info.containDisplays.get())
      for (SceneObject* c : d->transform().children()) reach(c);
    if (SceneObject* d = info.coinDisplays.get())
      for (SceneObject* row : d->transform().children())
        for (SceneObject* c : row->transform().children()) reach(c);
    bool varies = false;
    while (!todo.empty()) {
      SceneObject* o = todo.back();
      todo.pop_back();
      const std::vector<Ref<SceneObject>>* lists[2] = {nullptr, nullptr};
      if (auto* bc = o->GetComponent<BarrierController>()) {
        lists[0] = &bc->objectMore, lists[1] = &bc->objectOther;
        varies |= bc->percentShow < 100 && !bc->objectOther.empty();
      } else if (auto* item = o->GetComponent<ItemInformation>()) {
        lists[0] = &item->objectMore, lists[1] = &item->objectOther;
      } else {
        // A group: its children are started as collectibles.
        for (SceneObject* c : o->transform().children()) reach(c);
      }
      for (auto* list : lists)
        if (list)
          for (const Ref<SceneObject>& r : *list) {
            EXPECT_TRUE(r.get()) << name << ": " << o->Path() << " starts a missing object";
            reach(r.get());
          }
    }
    if (SceneObject* d = info.containInsteads.get())
      for (SceneObject* c : d->transform().children())
        EXPECT_TRUE(reached.count(c)) << name << ": " << c->Path() << " is hidden on reuse and nothing ever shows it";
    if (SceneObject* d = info.coinInsteads.get())
      for (SceneObject* row : d->transform().children())
        for (SceneObject* c : row->transform().children())
          EXPECT_TRUE(reached.count(c)) << name << ": " << c->Path() << " is hidden on reuse and nothing ever shows it";
    EXPECT_TRUE(varies) << name << " plays the same on every reuse";

    std::vector<ItemInformation*> items;
    chunk.GetComponentsInChildren<ItemInformation>(items, true);
    int coins = 0;
    for (ItemInformation* item : items) {
      const SceneObject& o = *item->gameObject();
      auto* c = o.GetComponent<Collider>();
      EXPECT_TRUE(c && c->isTrigger()) << name << ": " << o.Path() << " needs a trigger";
      if (item->typeItem != TypeItems::coin) continue;
      ++coins;
      // The pop-in hides a coin's children until it comes near: the model is the first of them.
      const auto& kids = o.transform().children();
      EXPECT_TRUE(!kids.empty() && kids.front()->GetComponent<MeshRenderer>()) << name << ": " << o.Path();
    }
    EXPECT_GT(coins, 0) << name << " has no coins";
  });
}

TEST_F(TrackContentTest, RollingTrainsHaveTheirLaneToThemselves) {
  int trains = 0;
  ForEachTemplate([&](const std::string& name, SceneObject& chunk, TerrainInformation&) {
    std::vector<BarrierController*> controllers;
    chunk.GetComponentsInChildren<BarrierController>(controllers, true);
    std::vector<BarrierInformation*> parts;
    chunk.GetComponentsInChildren<BarrierInformation>(parts, true);
    for (BarrierController* train : controllers) {
      if (train->speedMove >= 0) continue;
      ++trains;
      const Vec3 t = train->gameObject()->transform().position();
      // It drives through anything in its lane between it and the start of the chunk, in
      // every variant of the chunk.
      for (BarrierInformation* bi : parts) {
        const SceneObject* o = bi->gameObject();
        if (bi->parentBarrier.get() == train->gameObject() || bi->IsWall() || !IsTrackPiece(o)) continue;
        const Vec3 p = o->transform().position();
        EXPECT_FALSE(std::fabs(p.x - t.x) < 2.5f && p.z < t.z)
            << name << ": " << o->Path() << " stands in the lane of the rolling train " << train->gameObject()->Path();
      }
    }
  });
  EXPECT_GT(trains, 0);
}

TEST_F(TrackContentTest, CrossroadsTurnBothWaysOntoGroundAhead) {
  int junctions = 0;
  ForEachTemplate([&](const std::string& name, SceneObject& chunk, TerrainInformation& info) {
    std::vector<Crossroads*> sides;
    chunk.GetComponentsInChildren<Crossroads>(sides);
    if (sides.empty()) return;
    ++junctions;
    // The pivot and the sides pointing back are track rules; this samples what the runner meets.
    if (!info.objectRotate) return;
    // A swipe from any lane at the junction meets a crossroads side in both directions.
    for (float x : LaneXs(3))
      for (float dir : {-1.0f, 1.0f}) {
        auto hit = Physics::Raycast({x, 1, 0}, {dir, 0, 0});
        EXPECT_TRUE(hit && hit->gameObject->GetComponent<Crossroads>())
            << name << ": a swipe " << (dir < 0 ? "left" : "right") << " from lane x " << x << " starts no turn";
      }
    // Straight on and after either turn: ground for three lanes ahead and nothing solid across them.
    for (float yaw : {0.0f, 90.0f, 270.0f}) {
      info.objectRotate->transform().SetLocalEulerAngles({0, yaw, 0});
      for (float z = kSampleStep / 2; z < info.lengthTerrain / 2; z += kSampleStep) {
        EXPECT_EQ(LanesAt(name, z), 3) << "yaw " << yaw;
        for (float x : LaneXs(3)) EXPECT_TRUE(GroundBelow(x, z)) << name << ": yaw " << yaw << ", lane x " << x << ", z " << z;
      }
      for (float x : LaneXs(3)) {
        const SceneObject* hit = FirstFixedSolid({x, 1.2f, 0}, {0, 0, 1}, info.lengthTerrain / 2, terrain);
        EXPECT_FALSE(hit) << name << ": after turning to yaw " << yaw << " lane x " << x << " runs into " << hit->name();
      }
    }
  });
  EXPECT_GT(junctions, 0);
}

}  // namespace
}  // namespace vt::test
