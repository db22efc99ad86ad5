/*
 * Walks the content folders and puts their files through the game's own loaders, turning what
 * those report into lines of text. CheckContent runs the parts one after another into a single
 * problem list; a file that cannot be read costs a line and the walk goes on with the next.
 * Prefabs, chunks and scenes are built as real objects under a Staging holder on the current
 * Engine, then destroyed when that holder goes out of scope. PrepareContentChecks has to run
 * before them, because the files refer to what it registers.
 */
#include "tools/validate_content/content_checks.h"

#include "app/demo_director.h"
#include "core/register_game.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/rig.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/render/asset_file.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_format.h"
#include "engine/render/sky_material.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "localization/language_tables.h"
#include "online/flag_pictures.h"
#include "progression/task_book.h"
#include "runner/hero_controller.h"
#include "tools/validate_content/daily_checks.h"
#include "ui/interface_icons.h"
#include "world/create_pool_terrains.h"
#include "world/terrain_controller.h"
#include "world/terrain_package.h"
#include "world/track_rules.h"
#include "world/world_physics.h"

#include <algorithm>

namespace vt {

namespace fs = std::filesystem;

namespace {
// A missing folder gives an empty list, so a content tree without it passes with no line. The list
// is sorted because directory iteration has no fixed order, and the problems should come out in
// the same order on each run.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Relative(const fs::path& p, const fs::path& base) { return fs::relative(p, base).string(); }

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

/// A hidden holder for what a check builds, gone when the check ends.
class Staging {
 public:
  // Needs a current Engine both here and in the destructor. The holder is inactive before anything
  // is built under it.
  explicit Staging(const char* name) : holder_(Engine::Current().CreateObject(name)) { holder_->SetActive(false); }
  ~Staging() { Engine::Current().DestroyNow(holder_); }
  SceneObject* get() const { return holder_; }

 private:
  SceneObject* holder_;
};

/// Runs a loader that reports through the log and keeps its lines.
template <class Load>
std::vector<std::string> LoggedBy(Load load) {
  std::vector<std::string> lines;
  // The sink writes into the local list by reference, so the previous sink must be back in place
  // before this returns. While the loader runs, its lines go to the list and not to the previous
  // sink.
  LogSink previous = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  load();
  SetLogSink(std::move(previous));
  return lines;
}

// Clips, animators and models: a reader that takes the parsed file and its name.
template <class Read>
void CheckFiles(const fs::path& dir, const fs::path& base, std::vector<std::string>& problems, Read read) {
  // The reader gets a name relative to dir without its extension, while problems name the file
  // relative to base. With dir assets/clips and base assets, clips/run.json is read as "run" and
  // reported as "clips/run.json: ...".
  for (const fs::path& f : JsonFiles(dir)) {
    Json doc;
    std::string error;
    std::vector<std::string> errors;
    if (!ReadJsonFile(f.string(), doc, error)) problems.push_back(error);
    else read(doc, fs::relative(f, dir).replace_extension().string(), errors);
    for (const std::string& e : errors) problems.push_back(Relative(f, base) + ": " + e);
  }
}

void CheckScenes(const fs::path& assets, const ContentCheckOptions& options, std::vector<std::string>& problems) {
  for (const fs::path& f : JsonFiles(assets / "scenes")) {
    const std::string source = Relative(f, assets);
    Json scene;
    std::string error;
    if (!ReadJsonFile(f.string(), scene, error)) {
      problems.push_back(error);
      continue;
    }
    // One holder per scene file, so objects of one scene are gone before the next is built. The
    // component pointers collected below point into it and are good only until this iteration
    // ends.
    Staging staging("Scene");
    LoadReport report;
    if (const Json* roots = SceneRoots(scene, source, report))
      for (const Json& node : *roots) BuildObject(node, staging.get(), report, source, true);
    // References by absolute name wait until all roots are built, since one root may name another
    // that comes later in the file. The errors are copied after this step so that those it adds
    // are included.
    ResolveAbsolute(report, staging.get());
    Append(problems, report.errors);

    std::vector<CreatePoolTerrains*> pools;
    std::vector<TerrainController*> terrains;
    staging.get()->GetComponentsInChildren(pools, true);
    staging.get()->GetComponentsInChildren(terrains, true);
    // Scenes without a track, such as menus, stop here with no problem. Only the file whose stem
    // is main_game is required to have both components.
    if (pools.empty() || terrains.empty()) {
      if (f.stem() == "main_game") problems.push_back(source + ": needs a CreatePoolTerrains and a TerrainController");
      continue;
    }
    CreatePoolTerrains& pool = *pools.front();
    // A scene that lists no terrains of its own is checked with the built-in package. Its
    // templates are built under the same holder, so they live exactly as long as the scene they
    // are checked with.
    if (pool.listTypeTerrain.empty())
      if (auto builtIn = BuiltInTerrainPackage())
        for (const std::string& name : builtIn->names) {
          LoadReport r;
          pool.listTypeTerrain.emplace_back(BuildObject(*builtIn->Find(name), staging.get(), r, "", false));
        }
    for (const std::string& p : CheckTrackRules(pool, *terrains.front())) problems.push_back(source + ": track: " + p);
    if (!options.proveClearPaths) continue;
    // The clear paths are proven for the scene's own runner in its own gravity.
    std::vector<HeroController*> heroes;
    std::vector<WorldPhysics*> worlds;
    staging.get()->GetComponentsInChildren(heroes, true);
    staging.get()->GetComponentsInChildren(worlds, true);
    if (heroes.empty() || worlds.empty()) {
      problems.push_back(source + ": needs a HeroController and a WorldPhysics to prove the track's clear paths");
      continue;
    }
    // How far the runner can get follows from the first hero found and the vertical gravity of the
    // first physics world, so a change to either in the scene can change which paths count as
    // clear.
    const RunnerReach reach = ReachOf(*heroes.front(), worlds.front()->gravity.y);
    for (const std::string& p : CheckClearPaths(pool, *terrains.front(), reach))
      problems.push_back(source + ": fairness: " + p);
  }
}

void CheckMaterials(const fs::path& assets, std::vector<std::string>& problems) {
  for (const fs::path& f : JsonFiles(assets / "materials")) {
    const std::string name = fs::relative(f, assets / "materials").replace_extension().string();
    Json data;
    std::string error;
    if (!ReadJsonFile(f.string(), data, error)) {
      problems.push_back(error);
      continue;
    }
    // The document is read here first because its kind decides which loader runs. An unreadable
    // file has already been reported and skipped, so it does not reach the loader for a second
    // complaint.
    const bool sky = AssetKind(data) == "sky";
    Append(problems, LoggedBy([&] {
             if (sky) LoadSkyMaterialAsset(name);
             else LoadMaterialAsset(name);
           }));
  }
}
// Character looks, each read over the body plans of rigs/templates.
void CheckRigs(const fs::path& assets, std::vector<std::string>& problems) {
  // Body plans come first because a look can only be read over a plan. If none of them loads, the
  // looks below are still parsed as JSON but nothing more is checked in them.
  std::vector<std::shared_ptr<const RigTemplate>> plans;
  for (const fs::path& f : JsonFiles(assets / "rigs" / "templates")) {
    Json doc;
    std::string error;
    if (!ReadJsonFile(f.string(), doc, error)) problems.push_back(error);
    else if (auto plan = RigTemplate::FromJson(doc, Relative(f, assets), problems)) plans.push_back(plan);
  }
  std::error_code ec;
  // This walk is not recursive, unlike JsonFiles, which keeps the plans in the templates subfolder
  // from being read as looks.
  for (fs::directory_iterator it(assets / "rigs", ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    Json doc;
    std::string error;
    if (!ReadJsonFile(it->path().string(), doc, error)) {
      problems.push_back(error);
      continue;
    }
    for (const auto& plan : plans) {
      // Each look starts from a fresh default of the plan, so values read from one file cannot
      // carry over into the next. Three look files over two plans make six reads.
      RigLook look = plan->DefaultLook();
      plan->ReadLook(doc, Relative(it->path(), assets), look, problems);
    }
  }
}
}  // namespace

void PrepareContentChecks() {
  RegisterGameComponents();
  RegisterAppComponents();
  RegisterSoundBank();
  MakeFlagSprites();
  MakeWorldSprite();
}

std::vector<std::string> CheckChunkFolder(const fs::path& chunks, const std::string& label) {
  std::vector<std::string> problems;
  std::error_code ec;
  // A folder that is not there is a problem in itself here, so callers for whom chunks are
  // optional must test for it first, as CheckContent does.
  if (!fs::is_directory(chunks, ec)) return {label + ": no such folder"};
  Staging staging("Chunks");
  for (const fs::path& f : JsonFiles(chunks)) {
    // The package file is not a template and would fail to build as an object. It is read by
    // TerrainPackage::FromFolder after the loop.
    if (f.filename() == "package.json") continue;
    const std::string source = label + "/" + Relative(f, chunks);
    Json node;
    std::string error;
    if (!ReadJsonFile(f.string(), node, error)) {
      problems.push_back(error);
      continue;
    }
    LoadReport report;
    // The result can be null when the build fails. The report's errors are added in either case,
    // and the template rules run only on a chunk that exists.
    SceneObject* chunk = BuildObject(node, staging.get(), report, source, true);
    // References to scene objects ("/Name") are checked where a scene uses the chunk.
    report.absolute.clear();
    Append(problems, report.errors);
    if (chunk) Append(problems, CheckTemplateRules(*chunk, source));
  }
  std::string error;
  if (!TerrainPackage::FromFolder(chunks, error)) problems.push_back(error);
  return problems;
}

std::vector<std::string> CheckContent(const ContentCheckOptions& options) {
  std::vector<std::string> problems;
  const fs::path root = ContentRoot();
  const fs::path assets = root / "assets";

  std::string error;
  if (!LoadLanguageTables(root / "localization" / "tables", error)) problems.push_back("localization/tables/" + error);
  const FlagBook flags = LoadFlagBook(assets / "flags");
  for (const std::string& e : flags.errors) problems.push_back("flags/" + e);
  for (const std::string& e : CheckIconBook(LoadIconBook(assets / "icons" / "icons.json"))) problems.push_back("icons/" + e);

  {
    // The block ends the holder's life before chunks and scenes are built, so the prefabs do not
    // stay alive during the later, longer checks.
    Staging staging("Prefabs");
    for (const fs::path& f : JsonFiles(assets / "prefabs")) {
      Json node;
      if (!ReadJsonFile(f.string(), node, error)) {
        problems.push_back(error);
        continue;
      }
      LoadReport report;
      BuildObject(node, staging.get(), report, Relative(f, assets), true);
      // References to scene objects ("/Name") are checked where a scene uses the prefab.
      report.absolute.clear();
      Append(problems, report.errors);
    }
  }
  if (fs::exists(assets / "chunks")) Append(problems, CheckChunkFolder(assets / "chunks"));
  CheckScenes(assets, options, problems);
  // The parsed clip is dropped, as are the animators and meshes below; only the errors the readers
  // collect matter here.
  CheckFiles(assets / "clips", assets, problems, [](const Json& j, const std::string& name, auto& errors) {
    AnimationClip::FromJson(j, name, errors);
  });
  CheckFiles(assets / "animators", assets, problems, [](const Json& j, const std::string& name, auto& errors) {
    AnimatorController::FromJson(j, name, errors);
  });
  CheckFiles(assets / "models", assets, problems, [](const Json& j, const std::string& name, auto& errors) {
    BuildModelMesh(j, name, errors);
  });
  CheckMaterials(assets, problems);
  if (fs::exists(assets / kSoundBankIndex)) ReadSoundBank(kSoundBankIndex, problems);
  CheckRigs(assets, problems);
  std::vector<TaskDef> tasks;
  LoadTaskBook(assets / kTaskBookFile, kTaskBookFile, tasks, problems);
  // Takes the root and not the assets folder, because the daily pool lies under server/data beside
  // it.
  Append(problems, CheckDailyFiles(root));
  return problems;
}

}  // namespace vt
