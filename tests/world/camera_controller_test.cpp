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

// The run pose in the game's data, measured: at the top of a plain jump, from the track and
// from a train's roof, the far end of the track (where hazards come into sight) shows above
// the runner's head, and the runner standing on the track is still large on the screen.
TEST(CameraPose, TheRunnerNeverHidesTheFarTrackAtTheTopOfAJump) {
  Engine engine;
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAnimationComponents();
  RegisterWorldComponents();
  RegisterRunnerComponents();
  SceneObject* root = engine.CreateObject("Data");
  root->SetActive(false);
  LoadReport report;
  const auto build = [&](const char* prefab) {
    return BuildObject(Json{{"prefab", prefab}}, root, report, prefab, true);
  };
  SceneObject* cameraObject = build("world/main_camera");
  SceneObject* runnerObject = build("runner/hero_001");
  SceneObject* train = build("obstacles/train_standing_2");
  SceneObject* environment = build("world/environment");
  ASSERT_TRUE(report.ok()) << report.Summary();
  auto* follow = cameraObject->GetComponent<CameraController>();
  auto* lens = cameraObject->GetComponent<Camera>();
  auto* curve = cameraObject->GetComponent<CurvedController>();
  auto* hero = runnerObject->GetComponent<HeroController>();
  auto* fog = environment->GetComponent<RenderEnvironment>();
  SceneObject* roof = train->FindChild("Roof");
  SceneObject* body = runnerObject->FindChild("Collider");
  ASSERT_TRUE(follow && lens && curve && hero && fog && roof && body && body->GetComponent<BoxCollider>());

  // The menu animation ends at the prefab's pose, where the follow begins.
  EXPECT_NEAR(glm::distance(cameraObject->transform().localPosition(), follow->originPoint), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(cameraObject->transform().localEulerAngles(), follow->originAngle), 0, 1e-3f);

  // The default window, portrait.
  constexpr int kWidth = 540, kHeight = 960;
  // The far track must clear the head by this much of the screen's height.
  constexpr float kClearance = 0.02f;
  // At rest the runner spans at least this much of it, with its feet above the bottom HUD row.
  constexpr float kLeastRunnerHeight = 0.1f, kLowestFeet = 0.88f;

  const Vec3 box = body->GetComponent<BoxCollider>()->size() * runnerObject->transform().localScale();
  const float roofTop = roof->transform().localPosition().y + 0.5f * roof->transform().localScale().y;
  ASSERT_GT(roofTop, 4);
  // Where the camera stands behind a runner on ground at `ground` under the open sky (it damps
  // its rise only under roofs): at a take-off it lags the jump, and any rise it makes would
  // only lower the runner on the screen.
  const auto place = [&](float ground) {
    cameraObject->transform().SetLocalPosition(follow->originPoint + Vec3(0, ground, 0));
    cameraObject->transform().SetLocalEulerAngles(follow->originAngle);
  };
  const auto screenY = [&](const Vec3& p) { return lens->WorldToScreenPoint(p, kWidth, kHeight).y / kHeight; };
  const auto headY = [&](float feet) {
    float top = 1;
    for (float z : {-0.5f * box.z, 0.5f * box.z})
      for (float x : {-0.5f * box.x, 0.5f * box.x}) top = std::min(top, screenY({x, feet + box.y, z}));
    return top;
  };
  // The highest point of the runner's lane on the screen, up to the fog's end: beyond it the
  // bent track drops out of sight.
  const auto farTrackY = [&](const CurveParams& bend) {
    const Vec3 eye = cameraObject->transform().position();
    float top = 1;
    for (float d = 1; d <= fog->fogEndDistance; d += 1) {
      const Vec3 p{0, 0, eye.z + d};
      top = std::min(top, screenY(p + bend.OffsetAt(d)));
    }
    return top;
  };
  const CurveParams bends[] = {
      {.bendY = curve->maxYBend, .biasY = curve->minYBias},  // sinks the far track most
      {.bendY = curve->minYBend, .biasY = curve->maxYBias},
  };
  const float grounds[] = {0, roofTop};
  for (float ground : grounds) {
    place(ground);
    const float head = headY(ground + hero->jumpNormalHeight);
    for (const CurveParams& bend : bends)
      EXPECT_LT(farTrackY(bend) + kClearance, head)
          << "jumping from " << ground << " with the far track bent by " << bend.bendY << " from " << bend.biasY;
  }
  place(0);
  const float feet = screenY({0, 0, 0});
  EXPECT_GT(feet - headY(0), kLeastRunnerHeight) << "the runner is large enough";
  EXPECT_LT(feet, kLowestFeet);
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
