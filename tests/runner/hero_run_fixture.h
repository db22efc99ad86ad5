#pragma once
// The runner on its hand-built track, started from the menu and played with real input (an
// input script, as --input replays it), with obstacle parts placed ahead on the moving track.

#include "engine/input/input_system.h"
#include "tests/runner/hero_fixture.h"
#include "tests/runner/menu_starter.h"
#include "world/barrier_information.h"

#include <fstream>

namespace vt::test {

class HeroRunTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Track(15);
    Modules.statusGame = StatusGame::menu;
    SceneObject* keys = engine.CreateObject("Keys");
    keys->AddComponent<MenuStarter>();
    Frames(2);  // the menu
  }
  void TearDown() override {
    if (input) engine.RemoveSystem(input.get());
    HeroTest::TearDown();
  }

  /// Replays key presses at frames counted from now; Return (the start) comes first.
  void Play(std::vector<std::pair<int, const char*>> presses) {
    const std::filesystem::path path = dir / "input.txt";
    std::ofstream out(path);
    const long long now = Time::frameCount;
    presses.insert(presses.begin(), {1, "Return"});
    for (const auto& [frame, key] : presses) {
      out << now + frame << " key down " << key << "\n";
      out << now + frame + 1 << " key up " << key << "\n";
    }
    out.close();
    input = std::make_unique<InputSystem>(InputSystemDef{.replayPath = path.string()});
    ASSERT_TRUE(input->ok()) << input->error();
    engine.AddSystem(input.get());
    Frames(3);
    ASSERT_EQ(Modules.statusGame, StatusGame::play);
  }

  /// An obstacle part `ahead` units in front of the runner, riding on the track; its root is
  /// the part itself unless a root is given.
  SceneObject* Place(const char* name, Vec3 ahead, Vec3 size, TypeBarrier type, SceneObject* root = nullptr) {
    SceneObject* chunk = terrain->listShowTerrain.front().get();
    for (const Ref<SceneObject>& c : terrain->listShowTerrain)
      if (c && c->transform().position().z <= ahead.z) chunk = c.get();
    SceneObject* o = engine.CreateObject(name, chunk);
    o->SetLayer(Layers::NameToLayer("MCG-Barrier"));
    o->SetTag("Barrier");
    o->transform().SetPosition(ahead);
    o->transform().SetLocalScale(size);
    o->AddComponent<BoxCollider>();
    auto* bi = o->AddComponent<BarrierInformation>();
    bi->typeBarrier = type;
    bi->typeFalling = TypeFalling::front;
    if (root) bi->parentBarrier = root;
    return o;
  }
  /// Runs until the run ends or `seconds` have passed.
  void RunFor(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && Modules.statusGame == StatusGame::play; ++i) Frames(1);
  }

  std::unique_ptr<InputSystem> input;
};

}  // namespace vt::test
