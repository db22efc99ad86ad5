// The renderer on small hand-made scenes whose colours are exact: unlit objects (black
// albedo, emissive colour) in front of a camera at the origin looking along +z.

#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/ui_draw_list.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "tests/render/offscreen_fixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <unistd.h>

#include <filesystem>

namespace vt::test {
namespace {

// Draws small scenes through the offscreen display and compares single pixels, or the renderer's
// counters, with values worked out by hand. Each test places objects, runs at least one frame and
// only then reads pixels, since those come from the last captured frame. World points are turned
// into pixel positions with the test camera, so a scene and its expectation share one projection.
// The last tests leave world geometry for interface quads given directly in pixels and for a
// screenshot read back from disk.
const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

class RendererTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function. Without this
    // check the code would go on to build a scene with no working display.
    if (IsSkipped() || HasFatalFailure()) return;
    SceneObject* o = engine->CreateObject("Camera");
    camera = o->AddComponent<Camera>();
    camera->clearFlags = CameraClear::kColor;
    // With a black clear colour, a black pixel means that nothing was drawn there.
    camera->backgroundColor = {0, 0, 0, 1};
  }
  // The albedo is black, so lighting adds nothing and the emissive colour reaches the screen as
  // given. The returned renderer lets a test change the object afterwards.
  MeshRenderer* Box(const Vec3& position, const Color& glow, float size = 1, const char* mesh = "primitive/box") {
    SceneObject* o = engine->CreateObject("Box");
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalScale(Vec3(size));
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = AssetRef<Mesh>::Named(mesh);
    r->color = {0, 0, 0, 1};
    r->emissive = glow;
    return r;
  }
  Vec3 Screen(const Vec3& world) const { return camera->WorldToScreenPoint(world, kWidth, kHeight); }
  // Applies the same bend to the point that the curve gives the drawn world, measured from the
  // camera's position. With a curve active, plain Screen tells where the point would be if the
  // world were flat.
  Vec3 BentScreen(const Vec3& world) const {
    return Screen(CurvedWorldPoint(world, camera->transform().position()));
  }

  Camera* camera = nullptr;
};

TEST_F(RendererTest, CurveBendsFarObjectsAndLeavesNearOnes) {
  const Vec3 farPos(0, 0, 60), nearPos(-1.5f, -1, 8);
  Box(farPos, {1, 0, 0, 1}, 4);
  Box(nearPos, {0, 1, 0, 1}, 0.6f);
  Frames(1);
  // Confirms that the box is visible at its flat position first; otherwise finding black there
  // after bending would prove nothing.
  ASSERT_EQ(Distance(PixelAt(Screen(farPos)), kRed), 0) << PixelAt(Screen(farPos));

  SceneObject* holder = engine->CreateObject("Curve");
  auto* curve = holder->AddComponent<CurvedWorld>();
  curve->bendX = 1.5f;
  curve->bendY = 3;
  // The bend fields are set before Apply, so that the call works with the final values.
  curve->Apply();
  Frames(1);
  const Vec3 bent = BentScreen(farPos);
  // The shift has to be clear of the box itself, or the old position could still be covered and
  // the black check below would fail for the wrong reason.
  EXPECT_GT(glm::distance(Vec2(bent), Vec2(Screen(farPos))), 20.0f) << "the far box moves well away on screen";
  EXPECT_EQ(Distance(PixelAt(Screen(farPos)), kBlack), 0) << PixelAt(Screen(farPos));
  EXPECT_EQ(Distance(PixelAt(bent), kRed), 0) << PixelAt(bent);
  EXPECT_EQ(Distance(PixelAt(Screen(nearPos)), kGreen), 0) << "near the camera the world stays put";

  // Hiding the curve's object flattens the world.
  holder->SetActive(false);
  // Pixels come from the last drawn frame, so another one must run before the change can be seen.
  Frames(1);
  EXPECT_EQ(Distance(PixelAt(Screen(farPos)), kRed), 0) << PixelAt(Screen(farPos));
}

TEST_F(RendererTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  camera->backgroundColor = {1, 0, 0, 1};
  camera->depth = 5;
  SceneObject* o = engine->CreateObject("Overlay");
  auto* under = o->AddComponent<Camera>();
  under->depth = 1;
  under->clearFlags = CameraClear::kColor;
  under->backgroundColor = {0, 0, 1, 1};
  // The camera with the higher depth draws last: over the whole screen.
  Frames(1);
  // Both cameras cover the full screen here. Depth 5 draws after depth 1, so red wins although the
  // blue camera was created later.
  EXPECT_EQ(Distance(Pixel(90, 300), kRed), 0);

  // A later camera in the lower half: its clear colour there, the first camera's above.
  under->depth = 9;
  // The rectangle is in fractions of the screen with y counted from the top: 0.5 * 320 = 160, so
  // row 40 lies above the overlay and row 300 inside it.
  under->viewport = {0, 0.5f, 1, 0.5f};
  Frames(1);
  EXPECT_EQ(Distance(Pixel(90, 40), kRed), 0);
  EXPECT_EQ(Distance(Pixel(90, 300), kBlue), 0);

  // Clearing depth only keeps what is under it and draws its own objects over.
  under->clearFlags = CameraClear::kDepth;
  Box({0, 0, 10}, {0, 1, 0, 1}, 2);
  Frames(1);
  // The bottom left corner lies in the overlay's viewport but off the box. It was blue in the
  // frame before and is red now, because the colour is no longer cleared.
  EXPECT_EQ(Distance(Pixel(2, 318), kRed), 0) << Pixel(2, 318);
  // The lower viewport spans rows 160 to 320, so its centre is row 160 + 80 = 240. The box is
  // straight ahead of the camera and lands there.
  EXPECT_EQ(Distance(Pixel(90, 240), kGreen), 0) << "the box at the centre of the lower viewport";
}

TEST_F(RendererTest, RepeatedMeshesShareOneInstancedDrawWithTheirOwnColours) {
  // Lays out 30 columns by 10 rows, with x from -20 to 17.7 and y from -20 to 16, far enough away
  // at z = 80 to count as visible instances.
  for (int i = 0; i < 300; ++i) Box({-20.0f + (i % 30) * 1.3f, -20.0f + (i / 30) * 4.0f, 80}, {0.2f, 0.2f, 0.2f, 1});
  MeshRenderer* left = Box({-1.2f, 0, 10}, {1, 0, 0, 1});
  MeshRenderer* right = Box({1.2f, 0, 10}, {0, 0, 1, 1});
  // A white texel leaves the object's colour unchanged, so the texture's only effect is to set
  // this box apart from the others when batching.
  auto texture = std::make_shared<Texture>(1, 1, PackRgba(255, 255, 255));
  MeshRenderer* textured = Box({0, 2, 10}, {0, 1, 0, 1}, 1);
  textured->texture = AssetRef<Texture>(texture, "white");
  Frames(1);
  const RenderStats& s = display->renderer()->stats();
  EXPECT_EQ(s.instances, 303);
  // The 300 grid boxes and the red and blue ones share a draw although their colours differ; the
  // textured box needs the second.
  EXPECT_EQ(s.drawCalls, 2) << "one batch per mesh and texture";
  EXPECT_EQ(Distance(PixelAt(Screen(left->transform().position())), kRed), 0);
  EXPECT_EQ(Distance(PixelAt(Screen(right->transform().position())), kBlue), 0);
  EXPECT_EQ(Distance(PixelAt(Screen(textured->transform().position())), kGreen), 0);
}

TEST_F(RendererTest, BlendedObjectsDrawFarthestFirst) {
  // Two half-transparent boards overlap; whichever is nearer must end on top, whatever the
  // order they were made in.
  MeshRenderer* farBoard = Box({0, 0, 20}, {1, 0, 0, 1}, 6);
  MeshRenderer* nearBoard = Box({0, 0, 12}, {0, 0, 1, 1}, 3);
  for (MeshRenderer* r : {farBoard, nearBoard}) r->alpha = 0.5f;
  Frames(1);
  const Rgb mixed = Pixel(kWidth / 2, kHeight / 2);
  // Red at half alpha over black gives about 128 red. Blue at half alpha on top halves that to 64
  // and adds 128 blue. The tolerance covers rounding at each blend.
  EXPECT_LE(Distance(mixed, {64, 0, 128}), 3) << "near blue over far red over black: " << mixed;

  // The boards trade places, so from here farBoard is the nearer one at z = 8. Drawing by creation
  // order would still give the first mix.
  farBoard->transform().SetLocalPosition({0, 0, 8});
  nearBoard->transform().SetLocalPosition({0, 0, 30});
  Frames(1);
  const Rgb swapped = Pixel(kWidth / 2, kHeight / 2);
  // Now blue is laid down first and halved by the red on top, which swaps the two channels.
  EXPECT_LE(Distance(swapped, {128, 0, 64}), 3) << swapped;
}

TEST_F(RendererTest, ParticlesAndBlobShadowsShowWhereTheyAre) {
  // A grey floor (a plane below the camera's view line) with a blob shadow on it.
  MeshRenderer* floor = Box({0, -2, 12}, {0.5f, 0.5f, 0.5f, 1}, 1, "primitive/plane");
  // Replaces the uniform scale set by Box. The unit plane then covers x from -10 to 10 and z from
  // 2 to 22, which contains both floor points sampled below.
  floor->transform().SetLocalScale({20, 1, 20});
  SceneObject* hero = engine->CreateObject("Hero");
  hero->transform().SetLocalPosition({0, -1.5f, 10});
  auto* blob = hero->AddComponent<BlobShadow>();
  // Matches the floor's height, while the hero itself hovers half a unit above it.
  blob->groundHeight = -2;
  blob->strength = 0.8f;
  blob->radius = 1;
  SceneObject* sparks = engine->CreateObject("Sparks");
  sparks->transform().SetLocalPosition({0, 3, 15});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  // Zero speed keeps the particles from travelling away from the sampled point, and zero emission
  // leaves the burst as their only source.
  ps->startSpeed = 0;
  ps->emissionRate = 0;
  ps->burstCount = 30;
  ps->startSize = 2;
  // Equal start and end colours make the expected brightness independent of how old the particles
  // are.
  ps->startColor = ps->endColor = {1, 1, 1, 1};
  ps->additive = true;
  ps->Play();
  Frames(1);
  const Rgb shadow = PixelAt(Screen({0, -2, 10}));
  const Rgb floorLit = PixelAt(Screen({5, -2, 16}));
  // The sampled floor point is nearly 8 units from the hero, well outside the blob's radius of 1,
  // so it shows the plain grey: 0.5 * 255 rounds to 128.
  EXPECT_LE(Distance(floorLit, {128, 128, 128}), 2) << floorLit;
  // Only a clear darkening is required, not an exact shade.
  EXPECT_LT(shadow.r, floorLit.r - 40) << "the blob darkens the floor: " << shadow;
  EXPECT_GT(PixelAt(Screen({0, 3, 15})).r, 200) << "added light at the burst";
  EXPECT_EQ(Distance(Pixel(5, 5), kBlack), 0) << "and nothing elsewhere";
}

// An interface source that draws whatever the test puts in its lists.
class TestCanvas : public UiDrawSource {
 public:
  // Registration spans exactly the object's lifetime, so a canvas that has gone out of scope is no
  // longer asked for its lists.
  TestCanvas() { RegisterUiDrawSource(this); }
  ~TestCanvas() override { UnregisterUiDrawSource(this); }
  void CollectDrawLists(int, int, std::vector<const UiDrawList*>& out) override {
    // Top is handed over first on purpose, against the drawing order, so that only the order field
    // can put it above bottom. The pointers refer to members, so the canvas must live through the
    // frame.
    out.push_back(&top);
    out.push_back(&bottom);
  }
  // Corners and texture coordinates run together from the top left, across to the right and then
  // down. The default clip is empty, and the tests expect such a quad to be drawn whole.
  static void Quad(UiDrawList& list, const Rect& r, std::uint32_t color, const Texture* texture = nullptr,
                   const Rect& clip = {}) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(texture, clip, corners, uvs, color);
  }
  UiDrawList top, bottom;
};

TEST_F(RendererTest, InterfaceQuadsLandOnTheirPixelRects) {
  TestCanvas canvas;
  canvas.top.order = 10;
  canvas.bottom.order = 0;
  // Listed first but ordered below: the top list's quad covers it where they overlap.
  TestCanvas::Quad(canvas.bottom, {20, 30, 40, 50}, PackRgba(255, 0, 0));
  // Covers x from 50 to 90 while the red quad ends at 60, so column 55 shows the blend over red
  // and column 85 the blend over black.
  TestCanvas::Quad(canvas.top, {50, 30, 40, 50}, PackRgba(0, 0, 255, 128));
  // Clipped to its left half.
  TestCanvas::Quad(canvas.top, {100, 200, 60, 40}, PackRgba(0, 255, 0), nullptr, {100, 200, 30, 40});
  Texture stripes(2, 1);
  // Nearest filtering keeps the two texels from mixing. Stretched over 40 pixels, the first fills
  // columns 20 to 39 and the second 40 to 59.
  stripes.filter = Texture::Filter::kNearest;
  stripes.SetPixel(0, 0, PackRgba(255, 255, 0));
  stripes.SetPixel(1, 0, PackRgba(0, 255, 255));
  TestCanvas::Quad(canvas.top, {20, 260, 40, 20}, PackRgba(255, 255, 255), &stripes);
  Frames(1);

  EXPECT_EQ(Distance(Pixel(20, 30), kRed), 0) << "top-left corner is inside";
  // Column 49 is the last before the blue quad begins at 50. Row 79 is the last inside the
  // rectangle, since 30 + 50 = 80 is already outside.
  EXPECT_EQ(Distance(Pixel(49, 79), kRed), 0) << "bottom-right corner is inside";
  EXPECT_EQ(Distance(Pixel(19, 50), kBlack), 0);
  EXPECT_EQ(Distance(Pixel(40, 80), kBlack), 0);
  // An alpha of 128 keeps 127/255 of the red beneath, which is 127, and adds 128 of blue.
  EXPECT_LE(Distance(Pixel(55, 50), {127, 0, 128}), 2) << "straight alpha over red: " << Pixel(55, 50);
  EXPECT_LE(Distance(Pixel(85, 50), {0, 0, 128}), 2) << Pixel(85, 50);
  EXPECT_EQ(Distance(Pixel(110, 220), kGreen), 0);
  // Column 140 is inside the quad, which reaches 160, but beyond the clip rectangle, which ends at
  // 130.
  EXPECT_EQ(Distance(Pixel(140, 220), kBlack), 0) << "clipped away";
  EXPECT_EQ(Distance(Pixel(25, 270), {255, 255, 0}), 0);
  EXPECT_EQ(Distance(Pixel(55, 270), {0, 255, 255}), 0);

  // Edited pixels reach the screen once the texture's version moves on.
  stripes.SetPixel(0, 0, PackRgba(255, 0, 255));
  // Marks the pixel edit as a change, so that the next frame shows the new colour instead of the
  // copy already uploaded.
  stripes.MarkChanged();
  Frames(1);
  EXPECT_EQ(Distance(Pixel(25, 270), {255, 0, 255}), 0);

  // A new display (a new GL context) does not trust the GL name left in the texture.
  engine->RemoveSystem(display.get());
  display.reset();
  DisplayOptions options;
  options.mode = DisplayMode::kOffscreen;
  options.width = kWidth;
  options.height = kHeight;
  display = std::make_unique<Display>(options);
  ASSERT_TRUE(display->ok()) << display->error();
  // The replacement gets the same steps as in the fixture: without capturing there would be no
  // pixels to read, and without AddSystem the engine would not run it. The canvas and its quads
  // carry over unchanged.
  display->CaptureFrames(true);
  engine->AddSystem(display.get());
  Frames(1);
  EXPECT_EQ(Distance(Pixel(25, 270), {255, 0, 255}), 0);
  EXPECT_EQ(Distance(Pixel(55, 270), {0, 255, 255}), 0);
}

TEST_F(RendererTest, ScreenshotIsWrittenAtTheRequestedFrame) {
  Box({0, 0, 10}, {1, 0.5f, 0, 1}, 3);
  // The process id keeps test runs going on at the same time from sharing a folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vt_render_test_" + std::to_string(::getpid()));
  const std::filesystem::path file = dir / "shots" / "frame.png";
  // Clears leftovers, so that a file found later must come from this run. The "shots" folder is
  // not created here either, so writing the screenshot has to make it.
  std::filesystem::remove_all(dir);
  // The first two frames bring the counter to two past its present value, one short of the target,
  // and the third reaches it.
  const long long due = Time::frameCount + 3;
  display->RequestScreenshot(file.string(), due);
  Frames(2);
  EXPECT_FALSE(std::filesystem::exists(file)) << "not before its frame";
  Frames(1);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(display->screenshotsWritten(), 1);
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes the decoded data four bytes per pixel whatever the file holds; n
  // receives the file's own channel count.
  unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // Row 160, column 90: (160 * 180 + 90) * 4 = 115560.
  const std::size_t centre = (static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
  EXPECT_LE(Distance({png[centre], png[centre + 1], png[centre + 2]}, {255, 128, 0}), 1) << "the frame, top row first";
  EXPECT_EQ(Distance({png[0], png[1], png[2]}, kBlack), 0);
  stbi_image_free(png);
  // Runs past the requested frame to show that the request is used up and not repeated.
  Frames(2);
  EXPECT_EQ(display->screenshotsWritten(), 1) << "written once";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt::test
