// The reference scene as a player sees it: sky above, fog into the distance, bright coins,
// and renderers hidden by their enabled flag or by a camera's culling mask.

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "tests/render/offscreen_fixture.h"

namespace vt::test {
namespace {

class ReferenceSceneTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(engine->scenes().LoadSceneNow("reference"));
    ASSERT_TRUE(engine->scenes().lastReport().ok()) << engine->scenes().lastReport().Summary();
    camera = engine->FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    coin = engine->FindByPath("Coins/Coin000");
    ASSERT_NE(coin, nullptr);
    Frames(2);
  }
  /// Where the camera draws a world point, curve included.
  Vec3 Screen(const Vec3& world) const {
    return camera->WorldToScreenPoint(CurvedWorldPoint(world, camera->transform().position()), kWidth, kHeight);
  }
  static bool IsCoinGold(const Rgb& c) { return c.r > 200 && c.g > 140 && c.b < 110; }

  Camera* camera = nullptr;
  SceneObject* coin = nullptr;
};

TEST_F(ReferenceSceneTest, SkyAboveFogInTheDistanceAndGoldCoins) {
  const Rgb top = Pixel(kWidth / 2, 2);
  const Rgb background = ToRgb(camera->backgroundColor);
  EXPECT_GT(Distance(top, background), 40) << "the sky material is drawn, not the clear colour: " << top;
  EXPECT_GT(top.b, 150) << top;
  EXPECT_GE(top.b + 20, top.r) << "blue toward the zenith: " << top;

  EXPECT_TRUE(IsCoinGold(PixelAt(Screen(coin->transform().position())))) << PixelAt(Screen(coin->transform().position()));

  // Past the fog's end the track is the fog colour (looked at flat: the curve sinks it from view).
  engine->Find("CurvedWorld")->SetActive(false);
  Frames(1);
  const Vec3 far = Screen({0, 0.5f, 200});
  ASSERT_GT(far.z, RenderSettings::fogEndDistance);
  EXPECT_LE(Distance(PixelAt(far), ToRgb(RenderSettings::fogColor)), 14) << PixelAt(far);
  const Vec3 mid = Screen({0, 0.5f, 60});
  EXPECT_GT(Distance(PixelAt(mid), ToRgb(RenderSettings::fogColor)), 40) << "nearer, the track shows through";
}

TEST_F(ReferenceSceneTest, DisabledRendererAndCulledLayerDisappear) {
  const Vec3 at = Screen(coin->transform().position());
  ASSERT_TRUE(IsCoinGold(PixelAt(at))) << PixelAt(at);

  auto* renderer = coin->GetComponent<MeshRenderer>();
  renderer->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(IsCoinGold(PixelAt(at))) << "a disabled renderer draws nothing: " << PixelAt(at);
  renderer->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(IsCoinGold(PixelAt(at))) << PixelAt(at);

  coin->SetLayer(Layers::NameToLayer("MCG-Coin"));
  camera->cullingMask.bits &= ~(1u << coin->layer());
  Frames(1);
  EXPECT_FALSE(IsCoinGold(PixelAt(at))) << "the camera culls the coin's layer: " << PixelAt(at);
  camera->cullingMask.bits |= 1u << coin->layer();
  Frames(1);
  EXPECT_TRUE(IsCoinGold(PixelAt(at))) << PixelAt(at);
}

TEST_F(ReferenceSceneTest, DrawsInAFewBatches) {
  const RenderStats& s = display->renderer()->stats();
  EXPECT_EQ(s.cameras, 1);
  EXPECT_GT(s.instances, 200);
  // Every coin shares one mesh, every track piece another: batches stay far below objects.
  EXPECT_LT(s.drawCalls, 40) << "instances " << s.instances;
}

}  // namespace
}  // namespace vt::test
