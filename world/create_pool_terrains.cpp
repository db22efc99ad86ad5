#include "world/create_pool_terrains.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/strings.h"
#include "engine/net/download_cache.h"
#include "engine/net/http.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "engine/store/preferences.h"
#include "engine/time/time.h"
#include "online/request_pacing.h"
#include "world/terrain_information.h"
#include "world/terrain_package.h"

#include <filesystem>

namespace vt {

namespace {
constexpr const char* kPackageName = "terrainsdata";

std::filesystem::path CacheDir() { return DataDir() / "cache"; }
}  // namespace

void CreatePoolTerrains::Reflect(FieldVisitor& v) {
  v.Field("listNameTerrain", listNameTerrain);
  v.Field("listTypeTerrain", listTypeTerrain);
  v.Field("listSceneTerrain", listSceneTerrain);
  v.Field("useLocalAsset", useLocalAsset);
  v.Field("downloadGiveUpSeconds", downloadGiveUpSeconds);
}

void CreatePoolTerrains::DeclareMethods(MethodTable<CreatePoolTerrains>& m) {
  m.Add<&CreatePoolTerrains::StartLoading>("StartLoading");
  m.Add<&CreatePoolTerrains::CallStart>("CallStart");
}

void CreatePoolTerrains::Awake() {
  Engine::Current().DontDestroyOnLoad(gameObject());
  indexLoad = 0;
  Modules.poolTerrains = gameObject();
}

int CreatePoolTerrains::ParseVersionReply(const std::string& text) {
  if (text.empty() || text.find("version") == std::string::npos) return 0;
  std::string rest = text;
  for (std::size_t at; (at = rest.find("version: ")) != std::string::npos;) rest.erase(at, 9);
  long long v = 0;
  if (!ParseInt(Trim(rest), v) || v < 0 || v > 1000000000) {
    Log("package version reply is not a number; using version 0");
    return 0;
  }
  return static_cast<int>(v);
}

void CreatePoolTerrains::StartLoading() {
  if (useLocalAsset) CallStart();
  else StartRoutine(CheckVersionAsset());
}

Routine CreatePoolTerrains::CheckVersionAsset() {
  auto request = HttpRequest::Get(Modules.linkVersionData);
  co_await WaitPaced(*request, Modules.requestTime, Modules.maxTime);
  CallBack(ParseVersionReply(request->error().empty() ? request->text() : std::string()));
}

void CreatePoolTerrains::CallBack(int version) {
  Preferences& prefs = Preferences::Instance();
  if (prefs.GetInt("AssetVersion", 0) != version) {
    std::error_code ec;
    std::filesystem::remove_all(CacheDir(), ec);
    prefs.SetInt("AssetVersion", version);
    prefs.Save();
  }
  // Loading a package that is already loaded reports completion at once.
  if (Modules.myAsset) {
    processLoad = 1.0f;
    return;
  }
  StartRoutine(IELoadBundle());
}

Routine CreatePoolTerrains::IELoadBundle() {
  DownloadCache cache(CacheDir());
  auto fetch = cache.Fetch(Modules.linkLoadData + "Android/" + kPackageName, kPackageName, 0);
  float waited = 0;
  while (!fetch->IsDone() && waited < downloadGiveUpSeconds) {
    processLoad = fetch->progress() - 0.1f;
    co_await WaitSecondsRealtime(0.5f);
    waited += 0.5f;
  }
  std::string error = fetch->IsDone() ? fetch->error() : std::string("timed out");
  std::shared_ptr<TerrainPackage> package;
  if (error.empty()) package = TerrainPackage::FromFile(fetch->path(), error);
  if (!package) {
    // The game carries the same pieces: a failed download plays with those.
    Log("track package download failed (" + error + "); using the built-in pieces");
    std::error_code ec;
    std::filesystem::remove(fetch->path(), ec);
    package = BuiltInTerrainPackage();
  }
  Modules.myAsset = package;
  processLoad = 1.0f;
}

void CreatePoolTerrains::BuildTemplates(const TerrainPackage& package) {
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
      listTypeTerrain.emplace_back();
      continue;
    }
    LoadReport report;
    SceneObject* t = BuildObject(*node, templatesRoot_.get(), report, "chunks/" + name + ".json");
    for (const std::string& e : report.errors) Log(e);
    listTypeTerrain.emplace_back(t);
  }
}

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
  for (const ListCodeTerrain& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
  mesStart = true;
}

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
  for (const Ref<SceneObject>& t : listTypeTerrain) {
    SceneObject* tmpl = t.get();
    auto* info = tmpl ? tmpl->GetComponent<TerrainInformation>() : nullptr;
    if (info && info->codeTerrain == code) {
      clone = Instantiate(*tmpl, gameObject(), Vec3(0), Quat(1, 0, 0, 0));
      clone->SetActive(true);
      clone->GetComponent<TerrainInformation>()->GetStart();
      clone->SetActive(false);
      break;
    }
  }
  if (!clone) Log("no chunk template has the code " + code);
  listTerrainNow.emplace_back(clone);
  ++runTime;
  if (++indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
    ListUseTerrain use;
    use.listTerrain = std::move(listTerrainNow);
    listUseTerrain.push_back(std::move(use));
    listTerrainNow.clear();
    ++indexI;
    indexJ = 0;
  }
  if (runTime >= totalObject) mesStart = false;
}

float CreatePoolTerrains::GetPercent() const {
  if (indexLoad == 0) return processLoad;
  if (totalObject <= 0) return 1.0f;
  return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

}  // namespace vt
