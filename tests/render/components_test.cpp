// The rendering components without a GPU: their data, particles, blob shadows, the curve
// and the headless display.

#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/render_settings.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/render/material.h"
#include "engine/render/sky_material.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vt::test {
namespace {

// Exercises the rendering components through the scene engine without a GPU, some built from JSON
// and others set up directly in code. Components are created in the fixture's engine, advanced by
// ticking it where time matters, and then judged by their own data or by what they wrote to the
// shared RenderSettings. Those settings, the ground probe, the time scale, the content root and
// the log sink outlive a single test, so whatever changes them has to put them back.
class RenderComponentsTest : public ::testing::Test {
 protected:
  // Component types must be registered before a test builds objects from JSON, which names them by
  // type.
  void SetUp() override {
    RenderSettings::Reset();
    RegisterRenderComponents();
  }
  // This runs while the engine member still exists, so components are still alive during the
  // reset; SetUp resets again to give the next test a known start.
  void TearDown() override {
    BlobShadow::SetGroundProbe({});
    RenderSettings::Reset();
  }
  // At the default step, n frames last n/60 of a second, so 30 frames are half a second.
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  SceneObject* Build(const char* json, LoadReport& report) {
    return BuildObject(Json::parse(json), nullptr, report, "test.json");
  }
  Engine engine;
};

TEST_F(RenderComponentsTest, DataSetsEveryFieldAndNamesItsMistakes) {
  LoadReport report;
  SceneObject* o = Build(R"({"name": "Cam", "layer": "MCG-Pages", "components": [
      {"type": "Camera", "fieldOfView": 45, "depth": 2, "clearFlags": "depth", "cullingMask": ["Default", "MCG-Pages"],
       "viewport": [0, 0.5, 1, 0.5]},
      {"type": "MeshRenderer", "mesh": "primitive/sphere", "color": "#FF8000", "alpha": 0.5, "emissive": [0, 0, 1, 1],
       "castShadow": false},
      {"type": "Light", "intensity": 2},
      {"type": "RenderEnvironment", "fogStartDistance": 10, "fogEndDistance": 20, "fogColor": "#102030"}]})",
                         report);
  ASSERT_TRUE(report.ok()) << report.Summary();
  auto* cam = o->GetComponent<Camera>();
  EXPECT_EQ(cam->clearFlags, CameraClear::kDepth);
  // Layer names become bit positions: Default is bit 0, and the other bit is looked up because its
  // index depends on the layer table.
  EXPECT_EQ(cam->cullingMask.bits, (1u << 0) | (1u << Layers::Find("MCG-Pages")));
  // The viewport is given in fractions: on 100 by 200 pixels, y 0.5 becomes 100 and height 0.5
  // becomes 100.
  EXPECT_EQ(cam->PixelRect(100, 200), (Rect{0, 100, 100, 100}));
  auto* r = o->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->mesh.name(), "primitive/sphere");
  EXPECT_TRUE(r->transparent());
  EXPECT_FALSE(r->castShadow);
  EXPECT_EQ(Light::Main(), o->GetComponent<Light>());
  EXPECT_TRUE(RenderSettings::fog) << "the environment applies itself when enabled";
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 20);
  // The dump writes the enum back under the name the loader reads.
  EXPECT_EQ(DumpObject(*o)["components"][0]["clearFlags"], "depth");

  LoadReport bad;
  // Three mistakes in one object must all be reported, so the loader may not stop at the first.
  Build(R"({"name": "Bad", "components": [{"type": "Camera", "clearFlags": "skybox", "cullingMask": 3.5},
                                          {"type": "MeshRenderer", "mesh": "primitive/teapot"}]})",
        bad);
  const std::string summary = bad.Summary();
  EXPECT_NE(summary.find("\"skybox\""), std::string::npos) << summary;
  EXPECT_NE(summary.find("cullingMask"), std::string::npos) << summary;
  EXPECT_NE(summary.find("unknown mesh \"primitive/teapot\""), std::string::npos) << summary;
}

TEST_F(RenderComponentsTest, CurveIsFlatNearTheCameraAndBendsWithTheSquareOfDistance) {
  // The offset is bend * 0.001 * (distance - bias) squared. With bias 10, distance 110 gives 100
  // squared, or 10 units sideways; with bias 0 and bend 2, distance 100 gives 20 units down.
  const CurveParams c{.bendX = 1, .bendY = 2, .biasX = 10, .biasY = 0};
  EXPECT_EQ(c.OffsetAt(-5), Vec3(0)) << "nothing behind the camera moves";
  EXPECT_FLOAT_EQ(c.OffsetAt(10).x, 0) << "straight for the bias";
  EXPECT_FLOAT_EQ(c.OffsetAt(110).x, 1 * 0.001f * 100 * 100);
  EXPECT_FLOAT_EQ(c.OffsetAt(100).y, -2 * 0.001f * 100 * 100) << "positive bend y sinks the far world";
  EXPECT_EQ(CurveParams{}.OffsetAt(500), Vec3(0));

  LoadReport report;
  SceneObject* o = Build(R"({"name": "Curve", "components": [{"type": "CurvedWorld", "bendY": 3}]})", report);
  ASSERT_TRUE(report.ok()) << report.Summary();
  EXPECT_FLOAT_EQ(RenderSettings::curve.bendY, 3);
  // Deactivating the object must take its bend out of the shared settings again.
  o->SetActive(false);
  EXPECT_TRUE(RenderSettings::curve.flat());
}

TEST_F(RenderComponentsTest, ParticlesBurstFlowAgeAndFreezeWhilePaused) {
  SceneObject* o = engine.CreateObject("Sparks");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->burstCount = 5;
  ps->emissionRate = 60;
  ps->startLifetime = 0.5f;
  // The cap stays out of the way at first: in its half second of life the burst of 5 is joined by
  // at most about 30 flowing particles.
  ps->maxParticles = 40;
  ps->loop = false;
  ps->duration = 1;
  DisplayOptions options;
  options.mode = DisplayMode::kHeadless;
  Display headless(options);
  engine.AddSystem(&headless);
  EXPECT_EQ(headless.renderer(), nullptr);

  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5) << "the burst comes at once";
  Frames(6);
  // Six frames are 0.1 s, which at 60 per second adds 6 to the burst of 5; the tolerance allows
  // for a particle falling on either side of a frame.
  EXPECT_NEAR(ps->particleCount(), 11, 1) << "then about one per frame at 60 per second";
  const Vec3 before = ps->particles().front().position;

  Time::timeScale = 0;
  Frames(30);
  EXPECT_EQ(ps->particles().front().position, before) << "scaled time stopped";
  ps->useUnscaledTime = true;
  Frames(1);
  EXPECT_NE(ps->particles().front().position, before) << "unless told to use real time";
  ps->useUnscaledTime = false;
  // The time scale is global, so leaving it at 0 would freeze the frames below and later tests
  // too.
  Time::timeScale = 1;

  // Another full second on top of the frames already played takes the system past its duration of
  // 1 s.
  Frames(60);
  EXPECT_FALSE(ps->isPlaying()) << "a play-once system ends after its duration";
  EXPECT_LE(ps->particleCount(), ps->maxParticles);
  // Forty frames are about 0.67 s, longer than the 0.5 s lifetime, so even the last particle
  // emitted is gone.
  Frames(40);
  EXPECT_EQ(ps->particleCount(), 0) << "and its particles die after their lifetime";
  EXPECT_FALSE(ps->isAlive());

  ps->maxParticles = 8;
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 8) << "the pool caps the count";
  const auto* storage = ps->particles().data();
  // Two seconds empty the pool, so the second Emit has to fill all 8 places again; an unchanged
  // data pointer shows that it did so in the same memory.
  Frames(120);
  ps->Emit(8);
  EXPECT_EQ(ps->particles().data(), storage) << "the pool is reused, not reallocated";
  EXPECT_TRUE(o->GetComponent<ParticleSystem>()->CallMethod("Stop"));
  // The engine holds a pointer to this local display and outlives it, so the display must be
  // removed before the test returns.
  engine.RemoveSystem(&headless);
}

TEST_F(RenderComponentsTest, BlobShadowLandsOnTheGroundAndFadesWithHeight) {
  SceneObject* o = engine.CreateObject("Hero");
  auto* blob = o->AddComponent<BlobShadow>();
  blob->radius = 1;
  blob->strength = 0.5f;
  blob->fadeHeight = 4;
  BlobShadow::Disc d;
  o->transform().SetPosition({2, 0, 5});
  ASSERT_TRUE(blob->ComputeDisc(d));
  EXPECT_NEAR(d.center.y, 0.03f, 1e-4f);
  EXPECT_FLOAT_EQ(d.radius, 1);
  EXPECT_FLOAT_EQ(d.strength, 0.5f);

  o->transform().SetPosition({2, 2, 5});
  ASSERT_TRUE(blob->ComputeDisc(d));
  EXPECT_LT(d.radius, 1);
  // Strength falls linearly with height: at 2 of 4 units, half of 0.5 remains.
  EXPECT_FLOAT_EQ(d.strength, 0.25f);
  o->transform().SetPosition({2, 4, 5});
  EXPECT_FALSE(blob->ComputeDisc(d)) << "gone at the fade height";

  // A probe (the game's ray cast) finds a roof under the hero.
  BlobShadow::SetGroundProbe([](const Vec3& from, float& y) {
    // The probe writes 3.5 even when it reports a miss, so the last check also proves that the
    // height is ignored when the probe returns false.
    y = 3.5f;
    return from.x > 0;
  });
  // The hero is still at height 4, where the disc had vanished; measured from the roof at 3.5 it
  // is only 0.5 up, so the disc returns, 0.03 above the roof.
  ASSERT_TRUE(blob->ComputeDisc(d));
  EXPECT_NEAR(d.center.y, 3.53f, 1e-4f);
  o->transform().SetPosition({-2, 2, 5});
  ASSERT_TRUE(blob->ComputeDisc(d));
  EXPECT_NEAR(d.center.y, 0.03f, 1e-4f) << "no hit: back to the ground height";
}

TEST_F(RenderComponentsTest, MaterialAndSkyFilesFallBackOnBadData) {
  namespace fs = std::filesystem;
  const fs::path previous = ContentRoot();
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("vt_render_assets_" + std::to_string(::getpid()));
  fs::create_directories(root / "assets" / "materials");
  // The temporary stream closes at the end of the statement, so each file is fully written before
  // it is loaded.
  auto write = [&](const char* name, const char* text) { std::ofstream(root / "assets" / "materials" / name) << text; };
  write("livery.json", R"({"color": "#FF0000", "alpha": "opaque", "shine": 2})");
  write("dusk.json", R"({"kind": "sky", "zenithColor": "#000080", "rotation": 15})");
  write("odd.json", R"({"kind": 7})");
  write("broken.json", R"({"color": )");
  SetContentRoot(root);
  std::vector<std::string> logged;
  LogSink previousSink = SetLogSink([&](std::string_view line) { logged.emplace_back(line); });

  auto livery = LoadMaterialAsset("livery");
  ASSERT_NE(livery, nullptr) << "what could be read is kept";
  EXPECT_EQ(livery->color, (Color{1, 0, 0, 1}));
  // The unreadable alpha leaves the default of 1, while the valid colour beside it is kept.
  EXPECT_FLOAT_EQ(livery->alpha, 1);
  auto dusk = LoadSkyMaterialAsset("dusk");
  ASSERT_NE(dusk, nullptr);
  EXPECT_FLOAT_EQ(dusk->rotation, 15);
  // The kind field decides which loader accepts a file: a sky is refused as a surface, a file
  // without a kind is refused as a sky, and a numeric kind is refused by both.
  EXPECT_EQ(LoadMaterialAsset("dusk"), nullptr) << "a sky is no surface material";
  EXPECT_EQ(LoadSkyMaterialAsset("livery"), nullptr);
  EXPECT_EQ(LoadSkyMaterialAsset("odd"), nullptr);
  EXPECT_EQ(LoadMaterialAsset("odd"), nullptr);
  EXPECT_EQ(LoadMaterialAsset("broken"), nullptr);
  EXPECT_EQ(LoadMaterialAsset("missing"), nullptr);
  // The path leads to a file that exists, so the refusal comes from the form of the name.
  EXPECT_EQ(LoadMaterialAsset("../materials/livery"), nullptr);

  // The sink writes into the local list by reference, so it must be replaced before that list goes
  // out of scope.
  SetLogSink(previousSink);
  SetContentRoot(previous);
  fs::remove_all(root);
  std::string all;
  for (const std::string& line : logged) all += line + "\n";
  EXPECT_NE(all.find("materials/livery.json: alpha"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown field \"shine\""), std::string::npos) << all;
  EXPECT_NE(all.find("materials/broken.json"), std::string::npos) << all;
}

TEST_F(RenderComponentsTest, ReferenceSceneLoadsCleanly) {
  ASSERT_TRUE(engine.scenes().LoadSceneNow("reference"));
  EXPECT_TRUE(engine.scenes().lastReport().ok()) << engine.scenes().lastReport().Summary();
  int coins = 0, meshes = 0;
  for (MeshRenderer* r : MeshRenderer::AllLive()) {
    ++meshes;
    if (r->mesh.name() == "primitive/diamond") ++coins;
  }
  // The counts are lower bounds, so the scene can gain objects without breaking the test.
  EXPECT_GE(coins, 40);
  EXPECT_GT(meshes, 200);
  EXPECT_NE(engine.FindObjectOfType<Camera>(), nullptr);
  EXPECT_NE(Light::Main(), nullptr);
  EXPECT_TRUE(RenderSettings::skybox);
  // SetUp reset the settings, so a bend found here was applied by the loaded scene.
  EXPECT_FALSE(RenderSettings::curve.flat());
}

}  // namespace
}  // namespace vt::test
