// The main camera's follow (damping, the ground under a bridge, holds and resets, the hand-over
// from its menu animation), the run pose measured on the game's data, and the blob shadow.

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/render_settings.h"
#include "engine/scene/data_loader.h"
#include "runner/register_runner.h"
#include "tests/world/world_fixture.h"
#include "world/curved_controller.h"
#include "world/shadow_fixed.h"

#include <algorithm>
#include <cmath>

namespace vt::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class CameraTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RegisterAnimationComponents();
    engine.AddSystem(&animation);
    camera = engine.CreateObject("MainCamera")->AddComponent<CameraController>();
    camera->originPoint = {0, 9, -12};
    camera->originAngle = {15, 0, 0};
    runner = engine.CreateObject("Hero");
    // Followed, but standing still.
    runner->AddComponent<HeroController>()->onlyShowMenu = 1;
    Modules.mainCharacter = runner;
  }
  /// An animator on the camera, which stands in its run pose as the prefab places it.
  Animator* GiveAnimator(const AssetRef<AnimatorController>& machine) {
    SceneObject* o = camera->gameObject();
    o->SetActive(false);
    o->transform().SetPosition(camera->originPoint);
    o->transform().SetEulerAngles(camera->originAngle);
    auto* animator = o->AddComponent<Animator>();
    animator->controller = machine;
    o->SetActive(true);
    return animator;
  }
  /// The camera follows at once (no animation), without smoothing.
  void Follow() {
    camera->CheckDoneAnimation();
    camera->timeFollow = 0;
  }
  /// The camera's offset from the runner after one follow step with the runner at `at`.
  Vec3 OffsetAt(const Vec3& at) {
    runner->transform().SetPosition(at);
    camera->LateUpdate();
    return camera->transform().position() - at;
  }

  AnimationSystem animation;
  CameraController* camera = nullptr;
  SceneObject* runner = nullptr;
};

TEST_F(CameraTest, UnderARoofRisesLessThanTheRunnerBelowTheLimitAndUnderABridge) {
  Follow();
  // A roof over the track locks the hoverbike; that is where the camera damps its rise.
  Modules.allowUseHoverbike = false;
  struct Case {
    float height;
    float ground;  // GetHeightBasicNow
    float offsetY;
  };
  // heightBasic -1, heightUnder -20.7, numConver 3.5, heightMaxAllow 15 (the defaults).
  const Case cases[] = {
      {-1, -1, 9},                             // on the ground the damping counts from
      {6, -1, 9 - 2},                          // (6 + 1) / 3.5
      {13.9f, -1, 9 - 14.9f / 3.5f},           // just below the limit
      {14, -1, 9},                             // at the limit: no damping
      {30, -1, 9},
      {-6, -20.7f, 9 - 14.7f / 3.5f},          // under a bridge the ground is far below
      {-5.7f, -20.7f, 9},                      // ... and so is the limit
  };
  for (const Case& c : cases) {
    runner->transform().SetPosition({0, c.height, 0});
    EXPECT_FLOAT_EQ(camera->GetHeightBasicNow(), c.ground) << "at " << c.height;
    const Vec3 offset = OffsetAt({2, c.height, 0});
    EXPECT_NEAR(offset.y, c.offsetY, 1e-4f) << "at " << c.height;
    EXPECT_NEAR(offset.x, 0, 1e-4f);
    EXPECT_NEAR(offset.z, -12, 1e-4f);
  }
  // A ride moves the camera itself; under the open sky it rises with the runner.
  Modules.useRocket = true;
  EXPECT_NEAR(OffsetAt({0, 6, 0}).y, 9, 1e-4f);
  Modules.useRocket = false;
  Modules.allowUseHoverbike = true;
  EXPECT_NEAR(OffsetAt({0, 6, 0}).y, 9, 1e-4f);
}

TEST_F(CameraTest, SetPointAngleHoldsThePoseThenFollowsAgain) {
  Follow();
  OffsetAt({0, 0, 0});
  camera->SetPointAngle({0, 20, -30}, {40, 0, 0}, 0.5f, 0.6f);
  runner->transform().SetPosition({5, 0, 0});
  Frames(27);
  EXPECT_FALSE(camera->allowFollow);
  EXPECT_NEAR(glm::distance(camera->transform().position(), Vec3(0, 20, -30)), 0, 1e-4f) << "held while it stays";
  EXPECT_NEAR(camera->transform().eulerAngles().x, 40, 1e-3f);
  Frames(6);
  EXPECT_TRUE(camera->allowFollow);
  EXPECT_FLOAT_EQ(camera->timeFollow, 0.6f);
  Frames(240);
  EXPECT_NEAR(camera->transform().position().x, 5, 0.05f) << "following again";
}

TEST_F(CameraTest, CallStartPutsTheCameraBackAndFollowsFromTheRunPose) {
  Follow();
  camera->UpdateDeltaPoint({0, 3, 0}, {10, 0, 0});
  camera->SetPointAngle({0, 20, -30}, {40, 0, 0}, 5, 0.6f);
  camera->CallStart();
  EXPECT_TRUE(camera->allowFollow);
  EXPECT_FALSE(camera->IsInvoking("StartAllowFollow")) << "the hold before the reset is cancelled";
  EXPECT_FALSE(camera->mesStartFollow);
  EXPECT_EQ(camera->deltaPoint, Vec3(0));
  EXPECT_FLOAT_EQ(camera->timeFollow, camera->GetOriginTimeFollow());
  EXPECT_NEAR(glm::distance(camera->transform().position(), camera->originPoint), 0, 1e-4f);
  Frames(7);
  EXPECT_TRUE(camera->mesStartFollow);
  EXPECT_EQ(camera->deltaPoint, camera->originPoint) << "the ride's offset is gone";
  EXPECT_EQ(camera->deltaAngle, camera->originAngle);
}

TEST_F(CameraTest, FollowsOnlyOnceTheMenuAnimationHasReachedTheRunPose) {
  Animator* animator = GiveAnimator(AssetRef<AnimatorController>::Named("camera_menu_run"));
  ASSERT_TRUE(animator->controller);
  camera->CallStart();
  Frames(60);
  EXPECT_FALSE(camera->mesStartFollow) << "the menu waits";
  EXPECT_TRUE(animator->IsInState(CameraController::kMenuState));

  // A run under way swings the camera to the run pose, and the follow takes it from there.
  Modules.statusGame = StatusGame::play;
  for (int i = 0; i < 3 * 60 && !camera->mesStartFollow; ++i) Frames(1);
  ASSERT_TRUE(camera->mesStartFollow);
  EXPECT_FALSE(animator->enabled());
  EXPECT_NEAR(glm::distance(camera->transform().position(), camera->originPoint), 0, 0.05f)
      << "the swing ends where the follow begins";

  // A new game brings the menu pose back.
  Modules.statusGame = StatusGame::menu;
  camera->CallStart();
  Frames(2);
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(animator->IsInState(CameraController::kMenuState));
  EXPECT_GT(glm::distance(camera->transform().position(), camera->originPoint), 1);
}

TEST_F(CameraTest, AnAnimatorWithoutTheRunStateNeverHoldsTheCamera) {
  std::vector<std::string> errors;
  auto machine = AnimatorController::FromJson(
      Json::parse(R"({"entry": "Idle", "states": [{"name": "Idle", "tween": {"duration": 0, "tracks": []}}]})"),
      "idle", errors);
  GiveAnimator(AssetRef<AnimatorController>(machine, "idle"));
  camera->CallStart();
  Frames(7);
  EXPECT_TRUE(camera->mesStartFollow);
}

// The run pose in the game's data, measured on the real runner and the real follow: at the
// top of a plain jump, from the track and from a train's roof, the far end of the track (where
// hazards come into sight) shows above the runner's head, and the runner on the track is still
// large on the screen.
class CameraPoseTest : public WorldTest {
 protected:
  // The default window, portrait.
  static constexpr int kWidth = 540, kHeight = 960;

  void SetUp() override {
    WorldTest::SetUp();
    RegisterRenderComponents();
    RegisterAnimationComponents();
    RegisterRunnerComponents();
    engine.AddSystem(&animation);
    data = engine.CreateObject("Data");
    data->SetActive(false);
    lensObject = Build("world/main_camera", data);
    train = Build("obstacles/train_standing_2", data);
    SceneObject* environment = Build("world/environment", data);
    ASSERT_TRUE(report.ok()) << report.Summary();
    lens = lensObject->GetComponent<Camera>();
    curve = lensObject->GetComponent<CurvedController>();
    fog = environment->GetComponent<RenderEnvironment>();
    const auto* pose = lensObject->GetComponent<CameraController>();
    ASSERT_TRUE(lens && curve && fog && pose);
    BuildWorld({{"A", 40}, {"B", 40}, {"C", 40}, {"D", 40}, {"E", 40}, {"F", 40}}, {{"A", "B", "C", "D", "E", "F"}}, {0});
    terrain->ResetTerrain();
    camera->originPoint = pose->originPoint;
    camera->originAngle = pose->originAngle;
    camera->timeFollow = camera->originTimeFollow = pose->timeFollow;
    SceneObject* runner = Build("runner/hero_001", nullptr);
    ASSERT_TRUE(runner && report.ok()) << report.Summary();
    hero = runner->GetComponent<HeroController>();
    body = runner->FindChild("Collider");
    ASSERT_TRUE(hero && body && body->GetComponent<BoxCollider>());
    Modules.mainCharacter = runner;
    Modules.statusGame = StatusGame::play;
    hero->ReStart(0);
    camera->CheckDoneAnimation();
    Frames(60);
  }
  SceneObject* Build(const char* prefab, SceneObject* parent) {
    return BuildObject(Json{{"prefab", prefab}}, parent, report, prefab, true);
  }
  /// Puts the runner on a standing train's roof and lets it settle there.
  void OnTheRoof() {
    train->SetParent(nullptr);
    train->transform().SetPosition({0, 0, 0});
    train->SetActive(true);
    hero->transform().SetPosition({0, RoofTop() + 0.5f, 0});
    hero->ReStart(0);
    Frames(60);
  }
  float RoofTop() const {
    const Transform& roof = train->FindChild("Roof")->transform();
    return roof.localPosition().y + 0.5f * roof.localScale().y;
  }
  /// Jumps and puts the lens where the camera is as the jump reaches its top (the camera rises
  /// on through the hang there, lowering the runner on the screen); the feet's height then.
  float JumpToTheTop() {
    hero->MoveUp(true);
    float top = hero->transform().position().y;
    Vec3 at = camera->transform().position();
    Quat turn = camera->transform().rotation();
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      const float y = hero->transform().position().y;
      if (y <= top) break;
      top = y;
      at = camera->transform().position();
      turn = camera->transform().rotation();
    }
    lensObject->transform().SetPosition(at);
    lensObject->transform().SetRotation(turn);
    return top;
  }
  /// Screen height of a world point, 0 at the top and 1 at the bottom.
  float ScreenY(const Vec3& p) const { return lens->WorldToScreenPoint(p, kWidth, kHeight).y / kHeight; }
  /// Where the top of the runner's box shows with its feet at `feet`.
  float HeadY(float feet) const {
    const Vec3 box = body->GetComponent<BoxCollider>()->size() * hero->transform().localScale();
    const float x = hero->transform().position().x;
    float top = 1;
    for (float dz : {-0.5f * box.z, 0.5f * box.z})
      for (float dx : {-0.5f * box.x, 0.5f * box.x}) top = std::min(top, ScreenY({x + dx, feet + box.y, dz}));
    return top;
  }
  /// The highest point of the runner's lane of track on the screen, up to the fog's end: beyond
  /// it the bent track drops out of sight.
  float FarTrackY(const CurveParams& bend) const {
    const Vec3 eye = lensObject->transform().position();
    float top = 1;
    for (float d = 1; d <= fog->fogEndDistance; d += 1)
      top = std::min(top, ScreenY(Vec3{hero->transform().position().x, 0, eye.z + d} + bend.OffsetAt(d)));
    return top;
  }
  void ExpectTheFarTrackClear(const char* from) {
    // The far track must clear the head by this much of the screen's height.
    constexpr float kClearance = 0.02f;
    const float head = HeadY(JumpToTheTop());
    const CurveParams bends[] = {
        {.bendY = curve->maxYBend, .biasY = curve->minYBias},  // sinks the far track most
        {.bendY = curve->minYBend, .biasY = curve->maxYBias},
    };
    for (const CurveParams& bend : bends)
      EXPECT_LT(FarTrackY(bend) + kClearance, head)
          << "jumping from " << from << " with the far track bent by " << bend.bendY << " from " << bend.biasY;
  }

  AnimationSystem animation;
  LoadReport report;
  SceneObject* data = nullptr;
  SceneObject* lensObject = nullptr;
  SceneObject* train = nullptr;
  Camera* lens = nullptr;
  CurvedController* curve = nullptr;
  RenderEnvironment* fog = nullptr;
  HeroController* hero = nullptr;
  SceneObject* body = nullptr;
};

TEST_F(CameraPoseTest, TheFollowBeginsWhereTheMenuAnimationEnds) {
  // The swing ends at the prefab's own pose.
  const auto* pose = lensObject->GetComponent<CameraController>();
  EXPECT_NEAR(glm::distance(lensObject->transform().localPosition(), pose->originPoint), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(lensObject->transform().localEulerAngles(), pose->originAngle), 0, 1e-3f);
}

TEST_F(CameraPoseTest, TheRunnerIsLargeAndLowOnTheScreen) {
  // At least this much of the screen's height, with the feet above the bottom row of buttons.
  constexpr float kLeastRunnerHeight = 0.1f, kLowestFeet = 0.88f;
  lensObject->transform().SetPosition(camera->transform().position());
  lensObject->transform().SetRotation(camera->transform().rotation());
  const float ground = hero->transform().position().y;
  const float feet = ScreenY({0, ground, 0});
  EXPECT_GT(feet - HeadY(ground), kLeastRunnerHeight);
  EXPECT_LT(feet, kLowestFeet);
}

TEST_F(CameraPoseTest, TheRunnerNeverHidesTheFarTrackAtTheTopOfAJumpFromTheTrack) {
  ExpectTheFarTrackClear("the track");
}

TEST_F(CameraPoseTest, TheRunnerNeverHidesTheFarTrackAtTheTopOfAJumpFromATrainRoof) {
  OnTheRoof();
  ASSERT_NEAR(hero->transform().position().y, RoofTop(), 0.1f) << "on the roof";
  ExpectTheFarTrackClear("a train roof");
}

class ShadowTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RegisterRenderComponents();
    const int terrain = Layers::NameToLayer("MCG-Terrain");
    // The track, a train roof, a ramp, a barrier standing on the track and a gap, side by side.
    Box("Track", {0, -0.5f, 0}, {4, 1, 20}, {}, terrain);
    Box("Roof", {10, 3.9f, 0}, {4, 1.4f, 20}, {}, terrain);
    Box("Ramp", {20, 1.35f, 0}, {4, 2, 14}, {-18.4349f, 0, 0}, terrain);
    Box("Under", {30, -0.5f, 0}, {4, 1, 20}, {}, terrain);
    Box("Barrier", {30, 1, 0}, {4, 2, 1}, {}, Layers::NameToLayer("MCG-Barrier"));

    SceneObject* fake = engine.CreateObject("FakeShadow");
    fake->SetActive(false);
    fake->AddComponent<BlobShadow>()->radius = 0.9f;
    character = engine.CreateObject("Hero");
    SceneObject* point = engine.CreateObject("PointCheckRay", character);
    point->transform().SetLocalPosition({0, 1, 0});
    shadow = character->AddComponent<ShadowFixed>();
    shadow->fakeShadow = fake;
    shadow->pointRaycast = point;
    shadow->colliderAllow.bits = 1u << terrain;
  }
  void Box(const char* name, const Vec3& at, const Vec3& size, const Vec3& angles, int layer) {
    SceneObject* o = engine.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(angles);
    o->transform().SetLocalScale(size);
    o->AddComponent<BoxCollider>();
  }
  SceneObject* Live() const { return shadow->shadowShow.get(); }
  bool Shown() const { return Live() && Live()->activeInHierarchy(); }

  SceneObject* character = nullptr;
  ShadowFixed* shadow = nullptr;
};

TEST_F(ShadowTest, LiesOnTheGroundBelowAndHidesWithoutOne) {
  struct Case {
    const char* where;
    Vec3 at;
    bool shown;
    float y;       // of the shadow, 0.2 over the surface
    float tiltX;   // its rotation, the surface's
  };
  const Case cases[] = {
      {"on the track", {0, 0, 0}, true, 0.2f, 0},
      {"jumping over the track", {0, 6, 0}, true, 0.2f, 0},
      {"on a train roof", {10, 4.6f, 0}, true, 4.8f, 0},
      // 1.35 + 1 / cos 18.4 at the ramp's middle, and the raise.
      {"on a ramp's middle", {20, 5, 0}, true, 2.604f, -18.4349f},
      {"over a barrier, on the track beside it", {30, 3, 0}, true, 0.2f, 0},
      {"over a gap", {40, 0, 0}, false, 0, 0},
      {"too high over the track", {0, 60, 0}, false, 0, 0},
      {"back on the track", {0, 0, 0}, true, 0.2f, 0},
  };
  for (const Case& c : cases) {
    character->transform().SetPosition(c.at);
    Frames(1);
    EXPECT_EQ(Shown(), c.shown) << c.where;
    if (!c.shown || !Live()) continue;
    EXPECT_NEAR(Live()->transform().position().y, c.y, 0.05f) << c.where;
    EXPECT_NEAR(Live()->transform().position().x, c.at.x, 1e-4f) << c.where;
    EXPECT_NEAR(std::remainder(Live()->transform().eulerAngles().x - c.tiltX, 360.0f), 0, 0.01f) << c.where;
    EXPECT_EQ(Live()->transform().parent(), nullptr) << "a scene without pages keeps it at the root";
    auto* disc = Live()->GetComponent<BlobShadow>();
    BlobShadow::Disc d;
    ASSERT_TRUE(disc && disc->ComputeDisc(d)) << c.where;
    EXPECT_NEAR(d.radius, 0.9f, 0.05f) << c.where << ": full size on the surface";
  }
}

TEST_F(ShadowTest, FollowsItsPageHidesInTheBonusFlashAndGoesWithItsCharacter) {
  SceneObject* page = engine.CreateObject("MainGame");
  Modules.containMainGame = page;
  Frames(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Live()->transform().parent(), page);

  Modules.statusGame = StatusGame::bonusEffect;
  Frames(1);
  EXPECT_FALSE(Shown()) << "the bonus flash hides it";
  Modules.useTemple = true;
  Frames(1);
  EXPECT_TRUE(Shown()) << "except in the temple";
  Modules.statusGame = StatusGame::play;

  shadow->SetActiveShadow(false);
  Frames(2);
  EXPECT_FALSE(Shown());
  shadow->SetActiveShadow(true);
  Frames(1);
  EXPECT_TRUE(Shown());

  character->SetActive(false);
  EXPECT_FALSE(Shown()) << "a hidden character casts none";
  character->SetActive(true);
  Frames(1);
  const Ref<SceneObject> live = Live();
  Destroy(character);
  Frames(2);
  EXPECT_EQ(live.get(), nullptr) << "the shadow goes with its character";
}

}  // namespace
}  // namespace vt::test
