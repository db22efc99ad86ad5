#pragma once
// A runner on a headless streamed track with its run, jump, roll, stumble, side and crash
// clips, started on a run.

#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "tests/world/world_fixture.h"

namespace vt::test {

inline std::shared_ptr<AnimationClip> Clip(const char* name, float length, const char* wrap) {
  std::vector<std::string> errors;
  auto c = AnimationClip::FromJson(Json{{"length", length}, {"wrap", wrap}, {"curves", Json::array()}}, name, errors);
  EXPECT_TRUE(errors.empty());
  return c;
}

inline ClipRef OnceClip(const char* name, float length) { return ClipRef(Clip(name, length, "once"), name); }

class HeroTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine.AddSystem(&animation);
  }
  /// Six straight chunks of 40 of the given ground width, and the runner on them.
  void Track(float width) {
    BuildWorld({{"A", 40, width}, {"B", 40, width}, {"C", 40, width}, {"D", 40, width}, {"E", 40, width},
                {"F", 40, width}},
               {{"A", "B", "C", "D", "E", "F"}}, {0});
    terrain->ResetTerrain();
    hero = MakeHero();
    auto* anim = hero->gameObject()->AddComponent<Animation>();
    hero->aniHero = anim;
    hero->aniRunNormal = ClipRef(Clip("run", 0.66f, "loop"), "run");
    hero->aniJumpNormal = {OnceClip("jump", 2.4f)};
    // A roll clip of 1.8 s at the clip speed of 3 lasts 0.6 s.
    hero->aniDownNormal = {OnceClip("roll", 1.8f)};
    hero->aniStumble = {OnceClip("stumble", 1.5f)};
    hero->aniSideLeft = OnceClip("sideLeft", 1.5f);
    hero->aniSideRight = OnceClip("sideRight", 1.5f);
    hero->aniDieFront = OnceClip("dieFront", 1.5f);
    hero->aniDieBack = OnceClip("dieBack", 1.5f);
    hero->aniDieBackScene = OnceClip("dieBackScene", 1.5f);
    hero->aniDieCatch = OnceClip("dieCatch", 1.5f);
    Modules.statusGame = StatusGame::play;
    hero->ReStart(0);
    Frames(30);  // settle on the ground
  }
  void Settle() {
    for (int i = 0; i < 240 && (!hero->doneMoveLeftRight || !hero->IsFinishJump()); ++i) Frames(1);
    Frames(5);
  }
  float X() const { return hero->transform().position().x; }
  float Y() const { return hero->transform().position().y; }

  AnimationSystem animation;
  HeroController* hero = nullptr;
};

}  // namespace vt::test
