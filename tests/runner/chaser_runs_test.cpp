// The chaser in runs played with real input: it copies the runner's lane, stands near at the
// start, walks out of sight once it falls back, comes near again after a stumble, catches the
// runner on a stumble while near, and is sent out of sight by a continue.

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "tests/runner/hero_run_fixture.h"
#include "world/enemy_controller.h"

namespace vt::test {
namespace {

struct ChaseRun {
  const char* name;
  /// Seconds into the run at which the runner runs into something slowing.
  std::vector<float> stumbles;
  bool caught;
};

void PrintTo(const ChaseRun& c, std::ostream* os) { *os << c.name; }

class ChaserRunTest : public HeroRunTest, public ::testing::WithParamInterface<ChaseRun> {
 protected:
  void SetUp() override {
    HeroRunTest::SetUp();
    RegisterRenderComponents();
    SceneObject* o = engine.CreateObject("Chaser");
    engine.CreateObject("Body", o)->AddComponent<MeshRenderer>();
    anim = o->AddComponent<Animation>();
    chaser = o->AddComponent<EnemyController>();
    chaser->aniRun = ClipRef(Clip("chaserRun", 0.66f, "loop"), "chaserRun");
    chaser->aniAttack = OnceClip("catch", 2.4f);
    chaser->pointZNear = kNear;
    chaser->pointZFar = kFar;
  }
  /// Plays until the run has lasted `seconds` or is over.
  void Until(double seconds) {
    while (Time::time - start < seconds && Modules.statusGame == StatusGame::play) Frames(1);
  }
  bool Shown() const { return chaser->gameObject()->GetComponentInChildren<MeshRenderer>()->enabled(); }
  Vec3 At() const { return chaser->transform().position(); }

  static constexpr float kNear = -3, kFar = -20;
  // A slowing patch this far ahead is reached in a little under a second.
  static constexpr float kAhead = 12, kLead = 0.8f;
  EnemyController* chaser = nullptr;
  Animation* anim = nullptr;
  double start = 0;
};

TEST_P(ChaserRunTest, TheChaserFollowsItsLevel) {
  const ChaseRun& c = GetParam();
  Play({{60, "Left"}});
  start = Time::time;
  Until(2);
  EXPECT_EQ(Modules.distanceEnemy(), 1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(At().z, kNear);
  EXPECT_NEAR(At().x, X(), 1e-4f) << "the chaser took the runner's lane change";
  for (float at : c.stumbles) {
    SCOPED_TRACE(at);
    Until(at - kLead);
    const int level = Modules.distanceEnemy();
    // Near, it waits at its station; at 8 s it is still on its way out of sight.
    if (level == 1) {
      EXPECT_TRUE(Shown());
      EXPECT_EQ(At().z, kNear);
    }
    Place("Bush", {X(), 0.2f, kAhead}, {3, 0.4f, 1}, TypeBarrier::slowSpeed);
    while (Modules.distanceEnemy() == level && Time::time - start < at + 1) Frames(1);
    EXPECT_NEAR(Time::time - start, at, 0.3) << "the stumble came when planned";
    EXPECT_EQ(Modules.distanceEnemy(), level - 1);
  }
  const double last = Time::time - start;
  if (c.caught) {
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_EQ(Modules.endedRun, "policeCatch");
    EXPECT_TRUE(chaser->overGame);
    EXPECT_TRUE(anim->IsPlaying("catch"));
    // It catches the runner where it stands, just behind it.
    Frames(100);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(At().z, kNear);
    // A continue sends it out of sight, running again.
    Modules.RebornNow();
    Frames(1);
    EXPECT_EQ(Modules.distanceEnemy(), 2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(At().z, kFar);
    EXPECT_FALSE(chaser->overGame);
    EXPECT_TRUE(anim->IsPlaying("chaserRun"));
    return;
  }
  // Called near by the stumble, it is there well within two seconds...
  EXPECT_EQ(Modules.statusGame, StatusGame::play);
  Until(last + 2);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(At().z, kNear);
  // ...and out of sight again once it has fallen back, 7 s after the stumble.
  Until(last + 6.5);
  EXPECT_TRUE(Shown());
  Until(last + 9);
  EXPECT_EQ(Modules.distanceEnemy(), 2);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(At().z, kFar);
}

INSTANTIATE_TEST_SUITE_P(Runs, ChaserRunTest,
                         ::testing::Values(ChaseRun{"a stumble at 3 s is a capture", {3}, true},
                                           ChaseRun{"a stumble at 8 s is not", {8}, false},
                                           ChaseRun{"a second stumble within 7 s is", {8, 12}, true}),
                         [](const ::testing::TestParamInfo<ChaseRun>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace vt::test
