// Checks every content file of the game: prefabs, scenes and chunk templates load without
// errors against the components' declared fields, clips, animators and models read cleanly,
// and the track keeps the streamer's rules. One line per problem; exit status 1 on any.
//   validate_content [CONTENT_ROOT]

#include "app/demo_director.h"
#include "core/game_clips.h"
#include "core/register_game.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/physics/physics.h"
#include "engine/render/model_format.h"
#include "engine/render/render_components.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "engine/widgets/register_widgets.h"
#include "localization/language_tables.h"
#include "online/flag_pictures.h"
#include "runner/register_runner.h"
#include "world/create_pool_terrains.h"
#include "world/register_world.h"
#include "world/terrain_controller.h"
#include "world/terrain_package.h"
#include "world/track_rules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using namespace vt;

namespace {
std::vector<std::string> g_problems;

void Problem(const std::string& line) { g_problems.push_back(line); }

std::vector<fs::path> JsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return files;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Relative(const fs::path& p) { return fs::relative(p, ContentRoot()).string(); }

// Builds a prefab or chunk under a hidden holder and reports what went wrong. References to
// scene objects ("/Name") are checked where a scene uses the prefab, not here.
SceneObject* Build(Engine& engine, const Json& node, const std::string& source, SceneObject* holder) {
  LoadReport report;
  SceneObject* o = BuildObject(node, holder, report, source, true);
  report.absolute.clear();
  for (const std::string& e : report.errors) Problem(e);
  return o;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) SetContentRoot(argv[1]);
  // Content problems are what this tool reports; the engine's own log lines would repeat them.
  SetLogSink([](std::string_view) {});
  std::string error;
  LoadLanguageTables(ContentRoot() / "localization" / "tables", error);

  Engine engine;
  RegisterGameComponents();
  RegisterAppComponents();
  RegisterSoundBank();
  MakeFlagSprites();
  MakeWorldSprite();

  SceneObject* holder = engine.CreateObject("Validation");
  holder->SetActive(false);
  const fs::path assets = ContentRoot() / "assets";

  for (const fs::path& f : JsonFiles(assets / "prefabs")) {
    Json node;
    if (!ReadJsonFile(f.string(), node, error)) {
      Problem(error);
      continue;
    }
    Build(engine, node, Relative(f), holder);
  }
  for (const fs::path& f : JsonFiles(assets / "chunks")) {
    if (f.filename() == "package.json") continue;
    Json node;
    if (!ReadJsonFile(f.string(), node, error)) Problem(error);
    else Build(engine, node, Relative(f), holder);
  }
  if (fs::exists(assets / "chunks")) {
    if (!TerrainPackage::FromFolder(assets / "chunks", error)) Problem(error);
  }
  for (const fs::path& f : JsonFiles(assets / "scenes")) {
    Json scene;
    if (!ReadJsonFile(f.string(), scene, error)) {
      Problem(error);
      continue;
    }
    SceneObject* sceneHolder = engine.CreateObject("Scene", holder);
    LoadReport report;
    for (const Json& node : scene.value("objects", Json::array())) BuildObject(node, sceneHolder, report, Relative(f), true);
    ResolveAbsolute(report, sceneHolder);
    for (const std::string& e : report.errors) Problem(e);
  }
  for (const fs::path& f : JsonFiles(assets / "clips")) {
    Json clip;
    std::vector<std::string> errors;
    if (!ReadJsonFile(f.string(), clip, error)) Problem(error);
    else AnimationClip::FromJson(clip, f.stem().string(), errors);
    for (const std::string& e : errors) Problem(Relative(f) + ": " + e);
  }
  for (const fs::path& f : JsonFiles(assets / "animators")) {
    Json controller;
    std::vector<std::string> errors;
    if (!ReadJsonFile(f.string(), controller, error)) Problem(error);
    else AnimatorController::FromJson(controller, f.stem().string(), errors);
    for (const std::string& e : errors) Problem(Relative(f) + ": " + e);
  }
  for (const fs::path& f : JsonFiles(assets / "models")) {
    Json model;
    std::vector<std::string> errors;
    if (!ReadJsonFile(f.string(), model, error)) Problem(error);
    else BuildModelMesh(model, fs::relative(f, assets / "models").replace_extension().string(), errors);
    for (const std::string& e : errors) Problem(Relative(f) + ": " + e);
  }

  // The track of the game scene.
  Json gameScene;
  if (ReadJsonFile((assets / "scenes" / "main_game.json").string(), gameScene, error)) {
    SceneObject* sceneHolder = engine.CreateObject("Game", holder);
    LoadReport report;
    for (const Json& node : gameScene.value("objects", Json::array())) BuildObject(node, sceneHolder, report, "", true);
    ResolveAbsolute(report, sceneHolder);
    CreatePoolTerrains* pool = nullptr;
    TerrainController* terrain = nullptr;
    std::vector<CreatePoolTerrains*> pools;
    sceneHolder->GetComponentsInChildren(pools, true);
    std::vector<TerrainController*> terrains;
    sceneHolder->GetComponentsInChildren(terrains, true);
    if (!pools.empty()) pool = pools.front();
    if (!terrains.empty()) terrain = terrains.front();
    if (!pool || !terrain) {
      Problem("scenes/main_game.json: needs a CreatePoolTerrains and a TerrainController");
    } else {
      if (pool->listTypeTerrain.empty())
        if (auto builtIn = BuiltInTerrainPackage()) {
          for (const std::string& name : builtIn->names) {
            LoadReport r;
            pool->listTypeTerrain.emplace_back(BuildObject(*builtIn->Find(name), sceneHolder, r, "", false));
          }
        }
      for (const std::string& p : CheckTrackRules(*pool, *terrain)) Problem("track: " + p);
    }
  }

  for (const std::string& p : g_problems) std::printf("%s\n", p.c_str());
  if (!g_problems.empty()) {
    std::printf("validate_content: %zu problems\n", g_problems.size());
    return 1;
  }
  std::printf("validate_content: all content loads and keeps the track's rules\n");
  return 0;
}
