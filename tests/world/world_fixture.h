/*
 * Gives each test fresh game state and an empty store on disk, then lets it assemble as much of
 * the world as it needs. SetUp registers the components and makes the inactive parent for chunk
 * patterns, which BuildWorld relies on. BuildWorld ticks the engine until the pool is complete and
 * only then adds the camera object with the streamer, whose list of shown chunks Z and Code read.
 * Much of the state is global, in Modules and SaveLoadData::store, so it is reset on both sides of
 * a test.
 */
#pragma once
// A headless world for streaming and runner tests: physics, a pool built from chunks made in
// code, the streamer on a camera, and (optionally) a runner with playable tuning.

#include "core/modules.h"
#include "core/save_load_data.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/store/preferences.h"
#include "engine/time/time.h"
#include "runner/hero_controller.h"
#include "world/camera_controller.h"
#include "world/create_pool_terrains.h"
#include "world/register_world.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace vt::test {

// Describes one chunk for MakeChunk. The length serves twice, as the streamer's lengthTerrain and
// as the z scale of the ground, so the two cannot disagree. Scene lists passed to BuildWorld refer
// to chunks by code.
struct ChunkSpec {
  std::string code;
  float length = 10;
  float width = 15;  // ground x scale: > 15 four lanes, > 20 five
  std::vector<std::string> alternatives;
  int percent = 0;
  bool supportMenu = true;
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running in parallel out of each other's directory.
    // Whatever an earlier process with the same id left there is removed first.
    dir = std::filesystem::temp_directory_path() /
          ("vt-world-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    ResetModulesToDefaults();
    // Past the first-run guide, whose track loops its first chunks.
    Modules.gameGuide = "NO";
    SaveLoadData::ResetKey();
    store = std::make_unique<Preferences>();
    ASSERT_TRUE(store->Open(dir));
    // SaveLoadData gets a plain pointer while the fixture keeps ownership, so TearDown has to
    // clear it before the store is destroyed.
    SaveLoadData::store = store.get();
    Modules.LoadDataSave();
    // Set a second time so that the value holds whatever LoadDataSave read from the fresh store.
    Modules.gameGuide = "NO";
    RegisterWorldComponents();
    Physics::ResetLayerCollisions();
    physics = std::make_unique<PhysicsSystem>(engine);
    templates = engine.CreateObject("Templates");
    templates->SetActive(false);
  }
  void TearDown() override {
    SaveLoadData::store = nullptr;
    ResetModulesToDefaults();
    std::filesystem::remove_all(dir);
  }

  SceneObject* MakeChunk(const ChunkSpec& spec) {
    SceneObject* root = engine.CreateObject("Chunk" + spec.code, templates);
    auto* info = root->AddComponent<TerrainInformation>();
    info->codeTerrain = spec.code;
    info->lengthTerrain = spec.length;
    info->listTerrainRan = spec.alternatives;
    info->percentRan = spec.percent;
    info->supportMenu = spec.supportMenu;
    SceneObject* ground = engine.CreateObject("Ground", root);
    ground->SetLayer(Layers::NameToLayer("MCG-Terrain"));
    ground->SetTag("MCG-Terrain");
    ground->transform().SetLocalScale({spec.width, 1, spec.length});
    // The ground is 1 high, so lowering it by half puts its top at y = 0, the height the runner's
    // feet start from.
    ground->transform().SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>();
    // These containers stay empty, but they must exist before the lookups below so that the four
    // fields point at real objects.
    for (const char* c : {"Displays", "Insteads", "CoinDisplays", "CoinInsteads"}) engine.CreateObject(c, root);
    info->containDisplays = root->FindChild("Displays");
    info->containInsteads = root->FindChild("Insteads");
    info->coinDisplays = root->FindChild("CoinDisplays");
    info->coinInsteads = root->FindChild("CoinInsteads");
    return root;
  }

  /// Builds the pool and the streamer. `scenes` are code lists; the kinds are scene indices.
  void BuildWorld(const std::vector<ChunkSpec>& chunks, const std::vector<std::vector<std::string>>& scenes,
                  std::vector<int> normal, std::vector<int> bonus = {}, std::vector<int> temple = {}) {
    SceneObject* poolObject = engine.CreateObject("Pool");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    for (const ChunkSpec& c : chunks) pool->listTypeTerrain.emplace_back(MakeChunk(c));
    for (const auto& codes : scenes) pool->listSceneTerrain.push_back({codes});
    pool->StartLoading();
    // Allows 40 s of simulated time (2000 x 0.02). A failed assertion returns from this function
    // only, with terrain and camera still null.
    for (int i = 0; i < 2000 && !pool->complete(); ++i) engine.Tick(0.02);
    ASSERT_TRUE(pool->complete());
    SceneObject* cam = engine.CreateObject("MainCamera");
    terrain = cam->AddComponent<TerrainController>();
    // The lists and the speed are filled in before the Tick at the end, so the streamer's first
    // frame already sees them.
    terrain->listIndexScenesNormal = std::move(normal);
    terrain->listIndexScenesBonus = std::move(bonus);
    terrain->listIndexScenesTemple = std::move(temple);
    terrain->numEditSpeed = 20;
    camera = cam->AddComponent<CameraController>();
    engine.Tick(1.0 / 60);
  }

  /// A runner with the playable tuning of the game's character template.
  HeroController* MakeHero() {
    SceneObject* o = engine.CreateObject("Hero");
    // Kept inactive until the body, collider and tuning are in place, so the controller does not
    // start half configured.
    o->SetActive(false);
    o->SetLayer(Layers::NameToLayer("MCG-Hero"));
    o->SetTag("MCG-Hero");
    Physics::CreateBody(o, {.freezeRotationX = true, .freezeRotationY = true, .freezeRotationZ = true});
    SceneObject* col = engine.CreateObject("Collider", o);
    col->SetLayer(o->layer());
    // A box 2 high centred at 1 stands on the object's origin, which therefore marks the feet.
    col->transform().SetLocalPosition({0, 1.0f, 0});
    col->transform().SetLocalScale({0.9f, 2.0f, 0.8f});
    col->AddComponent<BoxCollider>();
    SceneObject* probe = engine.CreateObject("PointCheckRay", o);
    probe->transform().SetLocalPosition({0, 1.0f, 0});
    auto* h = o->AddComponent<HeroController>();
    h->speedMoveLeftRight = 16.5f;
    h->speedJumpNormal = 8.5f;
    h->speedJumpPower = 9.5f;
    h->myCollider = col;
    h->pointCheckRay = probe;
    // Starts slightly above the ground's top at y = 0, so the collider does not begin in contact
    // with it.
    o->transform().SetPosition({0, 0.05f, 0});
    o->SetActive(true);
    Modules.mainCharacter = o;
    engine.Tick(1.0 / 60);
    return h;
  }

  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  float Z(int i) const { return terrain->listShowTerrain[static_cast<std::size_t>(i)]->transform().localPosition().z; }
  std::string Code(int i) const {
    return terrain->listShowTerrain[static_cast<std::size_t>(i)]->GetComponent<TerrainInformation>()->codeTerrain;
  }

  std::filesystem::path dir;
  std::unique_ptr<Preferences> store;
  // Declared before physics, which is built on it: members are destroyed in reverse order, so the
  // physics system goes first.
  Engine engine;
  std::unique_ptr<PhysicsSystem> physics;
  // The objects and components behind these pointers live in the engine and are not freed here.
  // The last three stay null until BuildWorld has run.
  SceneObject* templates = nullptr;
  CreatePoolTerrains* pool = nullptr;
  TerrainController* terrain = nullptr;
  CameraController* camera = nullptr;
};

}  // namespace vt::test
