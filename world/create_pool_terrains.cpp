/*
 * Gets a track package, builds chunk templates from it and clones the chunks the scenes list, with
 * progress for a loading screen. StartLoading either goes straight to CallStart or runs a chain of
 * routines that asks for a version, picks or downloads a package and passes it to UsePackage,
 * which leaves it in Modules.myAsset. CallStart reads it there a frame later, builds the templates
 * and resets the counters; FixedUpdate then clones while mesStart is on. indexLoad tells
 * GetPercent which of the two phases to report.
 */
#include "world/create_pool_terrains.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "engine/store/preferences.h"
#include "engine/time/time.h"
#include "world/terrain_information.h"
#include "world/terrain_package.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace vt {

namespace {
// Names the package in the cache and also ends the download link, so a change here affects both.
constexpr const char* kPackageName = "terrainsdata";
// The loading screen shows a download's progress less this share, so that 100 % means the
// package has arrived and been checked.
constexpr float kProgressHeldBack = 0.1f;
// Seconds of wall-clock time curl gives each request, within the game-time limits of the pool.
constexpr HttpRequestDef kVersionRequest{.connectTimeout = 5, .totalTimeout = 10, .maxReplyBytes = 4096};
constexpr HttpRequestDef kPackageRequest{.connectTimeout = 10, .totalTimeout = 120};

std::filesystem::path CacheDir() { return DataDir() / "cache"; }

PackageCache Cache() { return PackageCache(CacheDir(), kPackageName, Preferences::Instance()); }

// Ends when the request is done or after `seconds`, aborting it then (`late`); polls every
// requestTime and shows its progress when asked to.
Routine WaitForReply(HttpRequest& request, float seconds, float* progress, bool& late) {
  // Time is counted in steps of requestTime, not measured: with a limit of 60 and a step of 0.5
  // the loop gives up after 120 waits.
  float waited = 0;
  while (!request.IsDone() && waited < seconds) {
    // Progress 0.05 shows as 0 rather than as a negative share, and 1.0 shows as 0.9 until
    // UsePackage sets the full 1.
    if (progress) *progress = std::max(0.0f, request.progress() - kProgressHeldBack);
    co_await WaitSecondsRealtime(Modules.requestTime);
    waited += Modules.requestTime;
  }
  // IsDone is asked once more, so a reply that came during the last wait still counts as in time.
  late = !request.IsDone();
  if (late) request.Abort();
}

std::string Late(float seconds) { return "no reply within " + FormatFloat(seconds) + " s"; }
}  // namespace

void CreatePoolTerrains::Reflect(FieldVisitor& v) {
  v.Field("listNameTerrain", listNameTerrain);
  v.Field("listTypeTerrain", listTypeTerrain);
  v.Field("listSceneTerrain", listSceneTerrain);
  v.Field("useLocalAsset", useLocalAsset);
  v.Field("versionGiveUpSeconds", versionGiveUpSeconds);
  v.Field("downloadGiveUpSeconds", downloadGiveUpSeconds);
}

void CreatePoolTerrains::DeclareMethods(MethodTable<CreatePoolTerrains>& m) {
  m.Add<&CreatePoolTerrains::StartLoading>("StartLoading");
  m.Add<&CreatePoolTerrains::CallStart>("CallStart");
}

void CreatePoolTerrains::Awake() {
  // The pool has to outlive the scene it was made in, as later scenes take their chunks from it.
  Engine::Current().DontDestroyOnLoad(gameObject());
  indexLoad = 0;
  Modules.poolTerrains = gameObject();
}

void CreatePoolTerrains::StartLoading() {
  // Clearing the field also steers CallStart later: with it off, the templates come from
  // Modules.myAsset.
  if (fetchFromChosenServer) useLocalAsset = false;
  if (useLocalAsset) CallStart();
  else StartRoutine(CheckVersionAsset());
}

Routine CreatePoolTerrains::CheckVersionAsset() {
  auto request = HttpRequest::Get(Modules.linkVersionData, kVersionRequest);
  bool late = false;
  co_await WaitForReply(*request, versionGiveUpSeconds, nullptr, late);
  std::optional<PackageVersion> version;
  if (request->error().empty()) version = ParsePackageVersion(request->text());
  if (!version) {
    // Lateness is tested first, so a timeout is logged as one whatever error the aborted request
    // holds.
    const std::string why = late ? Late(versionGiveUpSeconds) : request->error().empty() ? "a reply without one" : request->error();
    Log("CreatePoolTerrains: no package version from " + Modules.linkVersionData + " (" + why +
        "), the kept package stays");
  }
  co_await CallBack(version);
}

Routine CreatePoolTerrains::CallBack(std::optional<PackageVersion> version) {
  // A package already loaded (a second boot of the pool) is simply used again.
  if (Modules.myAsset) {
    UsePackage({Modules.myAsset, "loaded before"});
    co_return;
  }
  const PackageCache cache = Cache();
  // An unknown version says nothing about the kept package: it stays and plays.
  if (!version) {
    UsePackage(KeptOrBuiltIn(cache));
    co_return;
  }
  // The current version plays from its copy; a copy gone or damaged is fetched again.
  std::string error;
  // The version is known here, so a cache without a stored version compares unequal and leads to
  // the download.
  if (cache.StoredVersion() == version) {
    if (auto kept = Kept(cache, error)) {
      UsePackage({std::move(kept), "version " + std::to_string(*version) + " kept"});
      co_return;
    }
    Log("CreatePoolTerrains: the kept track package of version " + std::to_string(*version) + " is unusable (" + error +
        "), fetching it again");
  }
  co_await IELoadBundle(*version);
}

Routine CreatePoolTerrains::IELoadBundle(PackageVersion version) {
  auto request = HttpRequest::Get(Modules.linkLoadData + "Android/" + kPackageName, kPackageRequest);
  bool late = false;
  co_await WaitForReply(*request, downloadGiveUpSeconds, &processLoad, late);
  std::string error = late ? Late(downloadGiveUpSeconds) : request->error();
  std::shared_ptr<TerrainPackage> package;
  // Usable fills in the error when it refuses the text, so the log below has a reason for either
  // kind of failure.
  if (error.empty()) package = Usable(request->text(), error);
  PackageCache cache = Cache();
  if (!package) {
    // The kept package and its version stay as they were: the next start tries again.
    Log("CreatePoolTerrains: the track package download failed (" + error + "), playing the kept or built-in one");
    UsePackage(KeptOrBuiltIn(cache));
    co_return;
  }
  std::string storeError;
  // Stored only after the package passed the check, so a broken download does not replace the kept
  // copy. A failed store costs only the copy: the package in memory still plays.
  if (!cache.Store(version, request->text(), storeError))
    Log("CreatePoolTerrains: the track package could not be kept (" + storeError + "), playing it this time only");
  UsePackage({std::move(package), "version " + std::to_string(version) + " downloaded"});
}

// Picks its names as BuildTemplates does, from listNameTerrain or, when that is empty, from the
// package, so the check covers the templates that will be built. With templates for codes A and B
// and scenes needing A, then B and C, it returns C.
std::string CreatePoolTerrains::MissingCode(const TerrainPackage& package) const {
  std::set<std::string> codes;
  for (const std::string& name : listNameTerrain.empty() ? package.names : listNameTerrain)
    codes.insert(package.CodeOf(name));
  for (const ListCodeTerrain& scene : listSceneTerrain)
    for (const std::string& code : scene.listTerrain)
      if (!codes.count(code)) return code;
  return {};
}

std::shared_ptr<TerrainPackage> CreatePoolTerrains::Usable(const std::string& text, std::string& error) const {
  auto package = TerrainPackage::FromText(text, error);
  if (!package) return nullptr;
  if (const std::string missing = MissingCode(*package); !missing.empty()) {
    error = "no template for the chunk code " + missing;
    return nullptr;
  }
  return package;
}

// Kept bytes pass the same check as a download, since the file may be damaged or the scenes may
// now need a code it lacks.
std::shared_ptr<TerrainPackage> CreatePoolTerrains::Kept(const PackageCache& cache, std::string& error) const {
  const auto bytes = cache.Load();
  if (!bytes) {
    error = "none kept";
    return nullptr;
  }
  return Usable(*bytes, error);
}

CreatePoolTerrains::PackageChoice CreatePoolTerrains::KeptOrBuiltIn(const PackageCache& cache) const {
  std::string error;
  if (auto kept = Kept(cache, error)) {
    const auto version = cache.StoredVersion();
    // A usable copy whose version is not known still plays; only its label in the log is shorter.
    return {std::move(kept), version ? "version " + std::to_string(*version) + " kept" : std::string("kept")};
  }
  Log("CreatePoolTerrains: no usable kept track package (" + error + "), playing the built-in one");
  return {BuiltInTerrainPackage(), "built in"};
}

// The package must be in Modules.myAsset before the routine starts, because CallStart reads it
// from there. indexLoad is still 0, so the 1 set here is what GetPercent returns until then.
void CreatePoolTerrains::UsePackage(PackageChoice choice) {
  Log("CreatePoolTerrains: playing the track package " + choice.source);
  Modules.myAsset = std::move(choice.package);
  processLoad = 1.0f;
  StartRoutine(CallStartNextFrame());
}

Routine CreatePoolTerrains::CallStartNextFrame() {
  // One frame of "100 %" before the pool's own progress starts.
  co_await NextFrame();
  CallStart();
}

void CreatePoolTerrains::BuildTemplates(const TerrainPackage& package) {
  // The root is made once and used again by later builds. Being inactive, it keeps the templates
  // under it from acting in the scene.
  if (!templatesRoot_) {
    SceneObject* root = Engine::Current().CreateObject("Templates", gameObject());
    root->SetActive(false);
    templatesRoot_ = root;
  }
  listTypeTerrain.clear();
  const std::vector<std::string>& names = listNameTerrain.empty() ? package.names : listNameTerrain;
  for (const std::string& name : names) {
    const Json* node = package.Find(name);
    if (!node || !node->is_object()) {
      Log("track package has no template " + name);
      // An empty entry keeps the list in step with the names; FixedUpdate passes over it.
      listTypeTerrain.emplace_back();
      continue;
    }
    LoadReport report;
    SceneObject* t = BuildObject(*node, templatesRoot_.get(), report, "chunks/" + name + ".json");
    for (const std::string& e : report.errors) Log(e);
    listTypeTerrain.emplace_back(t);
  }
}

// Starts the cloning phase, and may run again on a later boot, so it resets each counter and list
// that FixedUpdate works with. With useLocalAsset on, templates already in listTypeTerrain are
// used as they are, and the built-in package is read only when there are none.
void CreatePoolTerrains::CallStart() {
  indexLoad = 1;
  if (!useLocalAsset) {
    if (Modules.myAsset) BuildTemplates(*Modules.myAsset);
  } else if (listTypeTerrain.empty()) {
    if (auto builtIn = BuiltInTerrainPackage()) BuildTemplates(*builtIn);
  }
  indexI = indexJ = runTime = totalObject = 0;
  listTerrainNow.clear();
  listUseTerrain.clear();
  // The total has to be complete before mesStart goes on, as FixedUpdate and complete() compare
  // runTime with it.
  for (const ListCodeTerrain& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
  mesStart = true;
}

// Makes at most one clone per call; indexI is the scene and indexJ the code within it. For scenes
// with 2 codes and 1 code, the second call closes the first pool entry and moves to indexI 1,
// indexJ 0, and the third closes the second entry and ends the work.
void CreatePoolTerrains::FixedUpdate() {
  if (!mesStart) return;
  if (runTime >= totalObject) {
    mesStart = false;
    return;
  }
  // Scenes with no codes add an empty pool entry and no clone.
  while (indexI < static_cast<int>(listSceneTerrain.size()) && listSceneTerrain[indexI].listTerrain.empty()) {
    listUseTerrain.push_back({});
    ++indexI;
  }
  if (indexI >= static_cast<int>(listSceneTerrain.size())) {
    mesStart = false;
    return;
  }
  const std::string& code = listSceneTerrain[indexI].listTerrain[indexJ];
  SceneObject* clone = nullptr;
  // The first template with the code wins; later ones with the same code are not looked at.
  for (const Ref<SceneObject>& t : listTypeTerrain) {
    SceneObject* tmpl = t.get();
    auto* info = tmpl ? tmpl->GetComponent<TerrainInformation>() : nullptr;
    if (info && info->codeTerrain == code) {
      clone = Instantiate(*tmpl, gameObject(), Vec3(0), Quat(1, 0, 0, 0));
      // GetStart runs while the clone is active; the clone then waits in the pool switched off.
      clone->SetActive(true);
      clone->GetComponent<TerrainInformation>()->GetStart();
      clone->SetActive(false);
      break;
    }
  }
  if (!clone) Log("no chunk template has the code " + code);
  // A missing clone is added as an empty entry, so positions still match the scene's codes and
  // runTime still reaches totalObject.
  listTerrainNow.emplace_back(clone);
  ++runTime;
  if (++indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
    ListUseTerrain use;
    use.listTerrain = std::move(listTerrainNow);
    listUseTerrain.push_back(std::move(use));
    // A moved-from vector has no promised content, so it is emptied before the next scene fills
    // it.
    listTerrainNow.clear();
    ++indexI;
    indexJ = 0;
  }
  // Ending in the same step as the last clone lets complete() turn true without waiting for
  // another.
  if (runTime >= totalObject) mesStart = false;
}

// A fetched package fills the bar twice, once for the download and once for the clones. The casts
// keep the fraction: 3 of 12 clones give 0.25, not 0.
float CreatePoolTerrains::GetPercent() const {
  if (indexLoad == 0) return processLoad;
  if (totalObject <= 0) return 1.0f;
  return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

}  // namespace vt
