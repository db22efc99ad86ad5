// Renders the track offscreen the way the game streams it, for judging and tuning the look of
// the chunks and for the screenshots under docs/images.
//
//   chunk_preview [--scene N] [--start K] [--kind normal|bonus|temple] [--speed S] [--seconds T]
//                 [--turn left|right --turn-at T] [--lane L] [--hero] [--effects 0|1|2] [--flat]
//                 [--camera X,Y,Z,PITCH,YAW] [--size WxH] [--supersample K] [--seed N] --out FILE
//
// It loads the environment, the fake backdrops, the fake water-fog plane, the main camera and
// the track pool from assets/prefabs/world, builds the pool one clone per physics step, puts
// the scene's chunks in front of the camera (from sequence index K), lets the world move for T
// seconds at game speed S, and writes the last frame. --turn swipes into a crossroads at T.

#include "core/modules.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_components.h"
#include "engine/render/render_settings.h"
#include "engine/render/screenshot.h"
#include "engine/render/sky_material.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "world/camera_controller.h"
#include "world/create_pool_terrains.h"
#include "world/crossroads.h"
#include "world/register_world.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"
#include "world/track_queries.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Settings from the command line, with the defaults that stand when an option is absent. Some
// count only in combination: scene is used by the normal kind, start by normal and bonus, lane
// only with hero, and cameraPosition and cameraAngles only once moveCamera is set. Width and
// height are those of the written picture, not of the larger frame rendered for supersampling.
struct Args {
  int scene = 0;
  int start = 0;
  std::string kind = "normal";
  float speed = 0.75f;
  float seconds = 0;
  std::string turn;
  float turnAt = 0;
  int lane = 0;
  bool hero = false;
  int effects = 0;
  bool flat = false;
  bool moveCamera = false;
  vt::Vec3 cameraPosition{0}, cameraAngles{0};
  int width = 270, height = 480, supersample = 2;
  unsigned seed = 1;
  std::string out;
};

// Checks that parsing stopped at the end of the string, so "12px" is refused, and that the result
// is finite, since strtof also accepts "inf" and "nan".
bool Number(const char* text, float& out) {
  char* end = nullptr;
  out = std::strtof(text, &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Walks the arguments once. A repeated option overwrites the earlier value, and the first bad or
// unknown one ends the parse with a message.
bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    float f = 0;
    // Reports a failed check and steps over the value. The condition is worked out before the
    // call, so it still tests the current value, and each one checks v first because the last
    // argument has none after it.
    auto need = [&](bool ok) {
      if (!ok) std::fprintf(stderr, "chunk_preview: bad or missing value for %s\n", arg.c_str());
      ++i;
      return ok;
    };
    // Whole-number options are read as floats too. The range is checked before the cast, which
    // drops the fraction: --lane 1.9 passes the limit of 2 and becomes lane 1.
    if (arg == "--hero") a.hero = true;
    else if (arg == "--flat") a.flat = true;
    else if (arg == "--scene") { if (!need(v && Number(v, f) && f >= 0)) return false; a.scene = static_cast<int>(f); }
    else if (arg == "--start") { if (!need(v && Number(v, f) && f >= 0)) return false; a.start = static_cast<int>(f); }
    else if (arg == "--lane") { if (!need(v && Number(v, f) && std::fabs(f) <= 2)) return false; a.lane = static_cast<int>(f); }
    else if (arg == "--effects") { if (!need(v && Number(v, f) && f >= 0 && f <= 2)) return false; a.effects = static_cast<int>(f); }
    else if (arg == "--speed") { if (!need(v && Number(v, f) && f >= 0 && f <= 10)) return false; a.speed = f; }
    else if (arg == "--seconds") { if (!need(v && Number(v, f) && f >= 0 && f <= 600)) return false; a.seconds = f; }
    else if (arg == "--turn-at") { if (!need(v && Number(v, f) && f >= 0)) return false; a.turnAt = f; }
    else if (arg == "--seed") { if (!need(v && Number(v, f) && f >= 0)) return false; a.seed = static_cast<unsigned>(f); }
    else if (arg == "--supersample") { if (!need(v && Number(v, f) && f >= 1 && f <= 4)) return false; a.supersample = static_cast<int>(f); }
    else if (arg == "--kind") { if (!need(v && (std::string(v) == "normal" || std::string(v) == "bonus" || std::string(v) == "temple"))) return false; a.kind = v; }
    else if (arg == "--turn") { if (!need(v && (std::string(v) == "left" || std::string(v) == "right"))) return false; a.turn = v; }
    else if (arg == "--out") { if (!need(v != nullptr)) return false; a.out = v; }
    else if (arg == "--size") {
      if (!need(v && std::sscanf(v, "%dx%d", &a.width, &a.height) == 2 && a.width > 0 && a.height > 0 && a.width <= 4096 && a.height <= 4096)) return false;
    } else if (arg == "--camera") {
      vt::Vec3& p = a.cameraPosition;
      vt::Vec3& r = a.cameraAngles;
      // All five numbers are required. The third angle is not read and stays 0, so the camera
      // cannot be rolled.
      if (!need(v && std::sscanf(v, "%f,%f,%f,%f,%f", &p.x, &p.y, &p.z, &r.x, &r.y) == 5)) return false;
      a.moveCamera = true;
    } else {
      std::fprintf(stderr, "chunk_preview: unknown argument %s\n", arg.c_str());
      return false;
    }
  }
  // The output file is the one option without a default, and its absence shows only after all
  // arguments have been read.
  if (a.out.empty()) std::fprintf(stderr, "chunk_preview: --out FILE is needed\n");
  return !a.out.empty();
}

// Builds a prefab as a root object. A missing one gives null and an entry in the shared report, so
// main can print the problems of several loads together and decide which objects it can do
// without.
vt::SceneObject* Load(const std::string& prefab, vt::LoadReport& report) {
  const vt::Json* node = vt::PrefabLibrary::Get(prefab, report);
  if (!node) {
    report.errors.push_back("no prefab " + prefab);
    return nullptr;
  }
  return vt::BuildObject(*node, nullptr, report, "prefabs/" + prefab + ".json", true);
}

// Box average of each k x k block: small screenshots with smooth edges.
std::vector<std::uint8_t> Shrink(const std::vector<std::uint8_t>& big, int w, int h, int k) {
  // The source must be w * k by h * k pixels of four bytes. The loop runs over output bytes, so
  // each colour channel and alpha is averaged on its own.
  std::vector<std::uint8_t> small(static_cast<std::size_t>(w) * h * 4, 0);
  const std::size_t rowBig = static_cast<std::size_t>(w) * k * 4;
  for (std::size_t i = 0; i < small.size(); ++i) {
    const std::size_t px = i / 4, c = i % 4;
    const std::size_t x = px % w, y = px / w;
    unsigned total = 0;
    // j counts the samples of a block, with j / k as the row and j % k as the column. For k = 2,
    // output pixel (3, 1) reads columns 6 and 7 of rows 2 and 3.
    for (int j = 0; j < k * k; ++j)
      total += big[(y * k + j / k) * rowBig + (x * k + j % k) * 4 + c];
    // The division rounds down: samples of 10, 10, 10 and 13 give 43 / 4 = 10. With k = 1 the byte
    // is copied unchanged.
    small[i] = static_cast<std::uint8_t>(total / (k * k));
  }
  return small;
}

// What the runner does when a sideways swipe meets a crossroads.
bool SwipeIntoCrossroads(vt::TerrainController& terrain, bool left) {
  // The ray starts one unit above the world origin whatever --lane says. It gives false when
  // nothing is hit, when the object hit has no Crossroads, or when that names no junction; the
  // caller then tries again on the next frame.
  auto hit = vt::Physics::Raycast({0, 1, 0}, {left ? -1.0f : 1.0f, 0, 0});
  if (!hit || !hit->gameObject) return false;
  auto* cr = hit->gameObject->GetComponent<vt::Crossroads>();
  vt::SceneObject* junction = cr ? cr->terrainCrossroads.get() : nullptr;
  if (!junction) return false;
  terrain.StartTurn(junction, left);
  return true;
}

}  // namespace

// Returns 2 for bad arguments and 1 when something could not be loaded, built or written.
// Otherwise it returns 0, even if a requested turn never happened.
int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) return 2;
  // Seeded before any object is built, so everything drawn from the global generator during
  // loading and streaming follows from --seed.
  vt::Random::Global().SetSeed(args.seed);

  vt::Engine engine;
  // Component types are registered before the first Load, because prefabs are turned into objects
  // with components there.
  vt::RegisterRenderComponents();
  vt::RegisterPhysicsComponents();
  vt::RegisterWorldComponents();
  vt::RegisterAnimationComponents();
  // Chunks name their sounds (a train's horn) from the sound bank.
  vt::RegisterSoundBank();
  const int k = args.supersample;
  vt::DisplayOptions options;
  options.mode = vt::DisplayMode::kOffscreen;
  // Renders k times larger in both directions for Shrink to reduce: 270 x 480 with k = 2 is drawn
  // at 540 x 960.
  options.width = args.width * k;
  options.height = args.height * k;
  vt::Display display(options);
  if (!display.ok()) {
    std::fprintf(stderr, "chunk_preview: %s\n", display.error().c_str());
    return 1;
  }
  engine.AddSystem(&display);
  vt::PhysicsSystem physics(engine);
  vt::AnimationSystem animation;
  engine.AddSystem(&animation);

  vt::Modules.reducedEffect = args.effects;
  vt::Modules.gameGuide = "NO";
  vt::Modules.skyNormal = vt::AssetRef<vt::SkyMaterial>::Named("sky_normal");
  vt::Modules.skyBonus = vt::AssetRef<vt::SkyMaterial>::Named("sky_bonus");
  vt::Modules.skyTemple = vt::AssetRef<vt::SkyMaterial>::Named("sky_temple");

  vt::LoadReport report;
  vt::SceneObject* environment = Load("world/environment", report);
  vt::SceneObject* city = Load("world/panel_fake_city", report);
  vt::SceneObject* temple = Load("world/panel_fake_temple", report);
  Load("world/fake_fog_water", report);
  vt::SceneObject* camera = Load("world/main_camera", report);
  vt::SceneObject* pool = Load("world/track_pool", report);
  // Runs once the prefabs above are all built, so a reference from one to another has its target
  // in place.
  vt::ResolveAbsolute(report, nullptr);
  for (const std::string& e : report.errors) std::fprintf(stderr, "chunk_preview: %s\n", e.c_str());
  // Only these three are essential. Without a backdrop or the water plane the picture is still
  // made, but the error stays in the report and the exit status becomes 1.
  if (!environment || !camera || !pool) return 1;
  if (auto* env = environment->GetComponent<vt::RenderEnvironment>()) vt::Modules.colorFogNormal = env->fogColor;
  vt::Modules.colorFogTemple = vt::Color(0.725f, 0.827f, 0.659f, 1);
  vt::Modules.panelFakeCity = city;
  vt::Modules.panelFakeTemple = temple;
  if (args.flat)
    if (vt::SceneObject* curve = environment->FindByPath("CurvedWorld")) curve->SetActive(false);

  if (args.hero) {
    // The runner is optional and has a report of its own, which does not count towards the exit
    // status. Lanes are 5 units apart, so --lane -2 puts it at x = -10.
    vt::LoadReport heroReport;
    if (const vt::Json* node = vt::PrefabLibrary::Get("characters/hero_001", heroReport)) {
      vt::SceneObject* hero = vt::BuildObject(*node, nullptr, heroReport, "hero");
      hero->transform().SetPosition({args.lane * 5.0f, 0, 0});
      vt::Modules.mainCharacter = hero;
    }
  }

  auto* creator = pool->GetComponent<vt::CreatePoolTerrains>();
  creator->StartLoading();
  // The pool is built while the engine ticks, so it has to be driven here. The limit of 2000
  // ticks, about 33 s of simulated time, keeps an unfinished pool from hanging the tool.
  for (int i = 0; i < 2000 && !creator->complete(); ++i) engine.Tick(1.0 / 60.0);
  if (!creator->complete()) {
    std::fprintf(stderr, "chunk_preview: the pool did not finish building\n");
    return 1;
  }

  auto* terrain = camera->GetComponent<vt::TerrainController>();
  vt::Modules.speedGame = args.speed;
  if (args.kind == "normal") {
    // Both indices are set before ResetTerrain so that the track it lays starts from the chosen
    // scene and position.
    vt::Modules.indexTypeTerrain = args.scene;
    vt::Modules.indexRunTerrain = args.start;
    terrain->ResetTerrain();
  } else if (args.kind == "temple") {
    terrain->ResetTerrain();
    terrain->SetTempleScene();
    vt::Modules.useTemple = true;
  } else {
    // The bonus road as the runner sees it after its backward intro.
    terrain->ResetTerrain();
    terrain->SetBonusScene();
    // Stops the repeating call behind the backward run; otherwise it would go on working on the
    // road laid below.
    terrain->CancelInvoke("UpdateSpeedBack");
    // The intro's chunks are switched off before the list is cleared, while they can still be
    // reached through it. A reference whose object is gone is skipped.
    for (const vt::Ref<vt::SceneObject>& c : terrain->listShowTerrain)
      if (vt::SceneObject* o = c.get()) o->SetActive(false);
    terrain->listShowTerrain.clear();
    terrain->runFront = 1;
    // The sequence restarts at --start, and the loop below lays as many chunks as the streamer
    // keeps in front.
    terrain->runCodeTerrain = args.start;
    vt::Modules.useBonus = true;
    for (int i = 0; i < terrain->maxShowTerrainFront; ++i) terrain->AddNewTerrain(false);
  }
  // Repeated after the scene set-up, so --speed holds whatever that code did to the value.
  vt::Modules.speedGame = args.speed;
  vt::Modules.statusGame = args.seconds > 0 ? vt::StatusGame::play : vt::StatusGame::menu;
  if (args.moveCamera) {
    // The follow camera is disabled first, or it could move the view away from the requested place
    // during the ticks.
    if (auto* follow = camera->GetComponent<vt::CameraController>()) follow->SetEnabled(false);
    camera->transform().SetPosition(args.cameraPosition);
    camera->transform().SetEulerAngles(args.cameraAngles);
  }

  // Switched on only now, so the frames ticked while the pool was being built are not captured.
  display.CaptureFrames(true);
  // At least two frames are ticked, so even --seconds 0 yields a picture. For 1.5 s it is 90.
  const int frames = std::max(2, static_cast<int>(std::lround(args.seconds * 60)));
  bool turned = args.turn.empty();
  for (int f = 0; f < frames; ++f) {
    // From --turn-at onwards the swipe is tried before each tick until a crossroads lies beside
    // the origin, so the turn can begin later than asked. Without --turn, turned starts out true
    // and this is skipped.
    if (!turned && f >= static_cast<int>(args.turnAt * 60)) {
      turned = SwipeIntoCrossroads(*terrain, args.turn == "left");
      if (turned) std::printf("chunk_preview: turning %s at %.2f s\n", args.turn.c_str(), f / 60.0);
    }
    engine.Tick(1.0 / 60.0);
  }
  if (!turned) std::fprintf(stderr, "chunk_preview: no crossroads beside the runner to turn into\n");

  std::string error;
  if (!vt::WritePng(args.out, args.width, args.height, Shrink(display.lastFrame(), args.width, args.height, k), error)) {
    std::fprintf(stderr, "chunk_preview: %s\n", error.c_str());
    return 1;
  }
  std::string codes;
  for (const vt::Ref<vt::SceneObject>& c : terrain->listShowTerrain)
    if (auto* info = c ? c->GetComponent<vt::TerrainInformation>() : nullptr) codes += (codes.empty() ? "" : " ") + info->codeTerrain;
  const vt::RenderStats& s = display.renderer()->stats();
  std::printf("chunk_preview: %s: chunks %s; %d lanes under the runner; %d draw calls, %d instances, %d triangles\n",
              args.out.c_str(), codes.c_str(), vt::TotalLanesNow(), s.drawCalls, s.instances, s.triangles);
  // Both systems are locals declared after the engine and so are destroyed before it. Removing
  // them leaves the engine no pointer to a dead system.
  engine.RemoveSystem(&display);
  engine.RemoveSystem(&animation);
  // Load errors did not stop the picture from being written, but they still make the run count as
  // failed.
  return report.errors.empty() ? 0 : 1;
}
