#pragma once
// A headless scene for the track's obstacles and collectibles: physics, the runner as a plain
// object at the origin, and a task book whose first page counts one coin or obstacle event per
// task, so that a test reads what was reported from TaskData::countVar.

#include "core/modules.h"
#include "engine/base/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "progression/task_book.h"
#include "progression/task_data.h"
#include "world/register_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vt::test {

/// The task of the first page that counts each event.
enum CountedTask {
  kCoinCollected = 0,
  kCoinJetpack,
  kCoinBoat,
  kCoinMagnetOrLoss,
  kCoinMagnetOnly,
  kBarrierPassed,
  kTrainPassed,
  kBarrelPassed,
};

class PieceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModulesToDefaults();
    Modules.gameGuide = "NO";
    Modules.statusGame = StatusGame::play;
    std::vector<TaskDef> book(kTaskCount, TaskDef{.event = TaskEvent::wheelSpun, .target = 1e9f});
    const TaskEvent counted[] = {TaskEvent::coinCollected,    TaskEvent::coinCollectedJetpack, TaskEvent::coinCollectedBoat,
                                 TaskEvent::coinMagnetOrLoss, TaskEvent::coinMagnetOnly,       TaskEvent::barrierPassed,
                                 TaskEvent::trainPassed,      TaskEvent::barrelPassed};
    for (std::size_t i = 0; i < std::size(counted); ++i) book[i].event = counted[i];
    SetTaskBook(std::move(book));
    TaskData::ResetToDefaults();
    RegisterWorldComponents();
    Physics::ResetLayerCollisions();
    physics = std::make_unique<PhysicsSystem>(engine);
    Random::Global().SetSeed(23);
    hero = engine.CreateObject("Hero");
    Modules.mainCharacter = hero;
  }
  void TearDown() override {
    ResetModulesToDefaults();
    TaskData::ResetToDefaults();
  }

  static float Counted(CountedTask task) { return TaskData::countVar[task]; }

  SceneObject* Make(const std::string& name, const Vec3& at, SceneObject* parent = nullptr) {
    SceneObject* o = engine.CreateObject(name, parent);
    o->transform().SetPosition(at);
    return o;
  }
  /// A solid (or trigger) box of the given size.
  SceneObject* Box(const std::string& name, const Vec3& at, const Vec3& size, bool trigger = false,
                   SceneObject* parent = nullptr) {
    SceneObject* o = Make(name, at, parent);
    Physics::CreateBox(o, {.size = size, .isTrigger = trigger});
    return o;
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }

  Engine engine;
  std::unique_ptr<PhysicsSystem> physics;
  SceneObject* hero = nullptr;
};

}  // namespace vt::test
