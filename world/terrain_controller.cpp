// Set-up, scene switching and the speed ramp of the track streamer.

#include "world/terrain_controller.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky_material.h"
#include "world/change_height_fog.h"
#include "world/create_pool_terrains.h"
#include "world/rotate_sky_box.h"
#include "world/terrain_information.h"

#include <algorithm>

namespace vt {

void TerrainController::Reflect(FieldVisitor& v) {
  v.Field("indexScenesNow", indexScenesNow);
  v.Field("listIndexScenesNormal", listIndexScenesNormal);
  v.Field("listIndexScenesBonus", listIndexScenesBonus);
  v.Field("listIndexScenesTemple", listIndexScenesTemple);
  v.Field("maxShowTerrainFront", maxShowTerrainFront);
  v.Field("maxShowTerrainBack", maxShowTerrainBack);
  v.Field("numEditSpeed", numEditSpeed);
  v.Field("pointBySpeed", pointBySpeed);
  v.Field("timeChangeSpeed", timeChangeSpeed);
  v.Field("stepSpeedMove", stepSpeedMove);
  v.Field("destanShowMore", destanShowMore);
  v.Field("speedCrossroads", speedCrossroads);
  v.Field("effectAvatar", effectAvatar);
  v.Field("containEffectAvatar", containEffectAvatar);
  v.Field("fakeFogWater", fakeFogWater);
  v.Field("distanEffect", distanEffect);
  v.Field("speedEffect", speedEffect);
}

void TerrainController::DeclareMethods(MethodTable<TerrainController>& m) {
  // Invoke and CancelInvoke below use these names as strings, so a renamed method has to change in
  // both places.
  m.Add<&TerrainController::UpdateSpeedMap>("UpdateSpeedMap");
  m.Add<&TerrainController::UpdateSpeedBack>("UpdateSpeedBack");
  m.Add<&TerrainController::ResetTerrain>("ResetTerrain");
}

void TerrainController::Awake() {
  Modules.terrainController = this;
  // The configured counts are kept because SetSceneLook overwrites the working ones on every scene
  // change.
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
}

void TerrainController::Start() {
  if (SceneObject* pool = Modules.poolTerrains.get()) poolTerrains = pool->GetComponent<CreatePoolTerrains>();
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
}

TerrainInformation* TerrainController::Info(SceneObject* chunk) const {
  return chunk ? chunk->GetComponent<TerrainInformation>() : nullptr;
}

const std::vector<Ref<SceneObject>>& TerrainController::SceneClones(int scene) const {
  static const std::vector<Ref<SceneObject>> kNone;
  const CreatePoolTerrains* pool = poolTerrains.get();
  // Looks the pool up directly while poolTerrains is unset, so this also works before Start has
  // run.
  if (!pool && Modules.poolTerrains) pool = Modules.poolTerrains->GetComponent<CreatePoolTerrains>();
  // A missing pool or a bad index yields the shared empty list, so callers can loop without a
  // check and the returned reference stays valid.
  if (!pool || scene < 0 || scene >= static_cast<int>(pool->listUseTerrain.size())) return kNone;
  return pool->listUseTerrain[scene].listTerrain;
}

const std::vector<std::string>& TerrainController::SceneCodes(int scene) const {
  static const std::vector<std::string> kNone;
  const CreatePoolTerrains* pool = poolTerrains.get();
  if (!pool && Modules.poolTerrains) pool = Modules.poolTerrains->GetComponent<CreatePoolTerrains>();
  if (!pool || scene < 0 || scene >= static_cast<int>(pool->listSceneTerrain.size())) return kNone;
  return pool->listSceneTerrain[scene].listTerrain;
}

bool TerrainController::SceneUsable(int scene) const {
  const auto& clones = SceneClones(scene);
  // One live clone is enough; a scene whose references are all empty counts as unusable.
  return std::any_of(clones.begin(), clones.end(), [](const Ref<SceneObject>& c) { return static_cast<bool>(c); });
}

// Draws from the entries that differ from `avoid`, or returns -1 when none is left. From {0, 1, 2}
// avoiding 1 it draws 0 or 2; a scene listed twice is twice as likely. Passing -1 as `avoid`
// excludes no real index.
int TerrainController::DrawScene(const std::vector<int>& list, int avoid) {
  if (list.empty()) return -1;
  std::vector<int> choices;
  for (int s : list)
    if (s != avoid) choices.push_back(s);
  if (choices.empty()) return -1;
  return choices[static_cast<std::size_t>(Random::Global().Range(0, static_cast<int>(choices.size())))];
}

// Chunks are switched off, not destroyed, because they belong to the pool and are shown again
// later.
void TerrainController::ClearVisible() {
  for (const Ref<SceneObject>& c : listShowTerrain)
    if (SceneObject* o = c.get()) o->SetActive(false);
  listShowTerrain.clear();
}

void TerrainController::SetSkyBox(const AssetRef<SkyMaterial>& newSkybox) {
  if (!newSkybox) return;
  // A Skybox component on this object takes the material; the global setting is used only without
  // one. RotateSkyBox is then pointed at the same material, or it would go on turning the old sky.
  if (auto* sky = gameObject()->GetComponent<Skybox>()) sky->material = newSkybox;
  else RenderSettings::skybox = newSkybox;
  if (auto* rotate = gameObject()->GetComponent<RotateSkyBox>()) rotate->myMatSky = newSkybox;
}

// Applies everything that depends on the kind of scene and empties the track. Callers run it
// before PlaceFront, since it resets the chunk counts and the running direction and would clear
// chunks already placed.
void TerrainController::SetSceneLook(SceneKind kind) {
  const bool temple = kind == SceneKind::kTemple;
  const bool bonus = kind == SceneKind::kBonus;
  if (SceneObject* city = Modules.panelFakeCity.get()) city->SetActive(!temple && !bonus);
  if (SceneObject* t = Modules.panelFakeTemple.get()) t->SetActive(temple);
  SetSkyBox(bonus ? Modules.skyBonus : temple ? Modules.skyTemple : Modules.skyNormal);
  RenderSettings::fogColor = temple ? Modules.colorFogTemple : Modules.colorFogNormal;
  Modules.distanceFogTempleX = temple ? Modules.distanceFoxMaxX : 0;
  Modules.distanceFogTempleY = temple ? Modules.distanceFoxMaxY : 0;
  if (auto* fog = gameObject()->GetComponent<ChangeHeightFog>()) fog->ResetValue(kind == SceneKind::kReset);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  ClearVisible();
  if (bonus) {
    // Counted from the original values, so repeated bonus roads do not add up: 4 becomes 5 each
    // time.
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    // The bonus road goes through its codes backward, which is why SetBonusScene starts at the
    // last one.
    runFront = -1;
  } else {
    runFront = 1;
  }
}

void TerrainController::PlaceFront(int count, bool handleSafe) {
  // Each placement either adds a chunk or steps past a slot it cannot use, so a scene with
  // gaps never keeps this loop going.
  const int codes = static_cast<int>(SceneCodes(indexScenesNow).size());
  // The list's size decides when to stop and the attempts only bound the loop: for 4 chunks and 10
  // codes, AddNewTerrain is called at most 15 times.
  for (int attempts = 0; static_cast<int>(listShowTerrain.size()) < count && attempts < count + codes + 1; ++attempts) {
    const std::size_t before = listShowTerrain.size();
    AddNewTerrain(handleSafe);
    // Bonus and temple scenes stop filling once nothing was added and the codes have run out.
    if (listShowTerrain.size() == before && (Modules.useBonus || Modules.useTemple) &&
        runCodeTerrain >= codes)
      break;
  }
}

// Checks that the saved scene is a usable normal one, that the saved index lies within its codes
// and that each saved chunk code belongs to it. If one check fails, the whole resume point is
// replaced, since its parts only make sense together.
void TerrainController::ValidateResumePoint() {
  const auto& normal = listIndexScenesNormal;
  const int scene = Modules.indexTypeTerrain;
  const bool sceneOk = std::find(normal.begin(), normal.end(), scene) != normal.end() && SceneUsable(scene);
  const auto& codes = SceneCodes(scene);
  bool ok = sceneOk && Modules.indexRunTerrain >= 0 && Modules.indexRunTerrain < static_cast<int>(codes.size());
  if (ok && !Modules.listCodeTerrain.empty()) {
    // Saved codes must be codes of this scene.
    for (const std::string& code : Split(Modules.listCodeTerrain, ';'))
      if (std::find(codes.begin(), codes.end(), code) == codes.end()) ok = false;
  }
  // With no normal scene there is nothing to fall back to, so the saved values stay.
  if (ok || normal.empty()) return;
  Log("saved track position does not fit the scenes; starting from the first normal scene");
  Modules.indexTypeTerrain = normal.front();
  Modules.indexRunTerrain = 0;
  Modules.pointRunTerrain = 0;
  Modules.listCodeTerrain.clear();
  // Saved at once, so that the rejected position is not loaded again.
  Modules.SaveIndexTypeTerrain();
  Modules.SaveIndexRunTerrain();
  Modules.SavePointRunTerrain();
  Modules.SaveCodeRunTerrain();
}

// Starts a run from the resume point. The look is reset and the position validated before the
// Modules values are copied, because PlaceFront works from those copies.
void TerrainController::ResetTerrain() {
  if (!poolTerrains && Modules.poolTerrains) poolTerrains = Modules.poolTerrains->GetComponent<CreatePoolTerrains>();
  SetSceneLook(SceneKind::kReset);
  // Calls still pending from the last run are dropped; otherwise a second speed ramp would run
  // beside the one started below.
  CancelInvoke("UpdateSpeedBack");
  CancelInvoke("UpdateSpeedMap");
  // Cleared so that the next SetNewScene does not return to a scene of the previous run.
  oldIndexScenesNow = -1;
  // A run never starts inside the last run's turn.
  turn_ = {};
  ValidateResumePoint();
  indexScenesNow = Modules.indexTypeTerrain;
  runCodeTerrain = Modules.indexRunTerrain;
  pointCodeTerrain = Modules.pointRunTerrain;
  listCodeTerrain = Modules.listCodeTerrain;
  runFront = 1;
  PlaceFront(maxShowTerrainFront, false);
  Invoke("UpdateSpeedMap", timeChangeSpeed);
  ResetRunScore();
}

// Switches to a normal scene, choosing in this order: the scene left for a bonus road or temple,
// then the one asked for, then a random other one. A remembered scene therefore wins over a valid
// `indexScene`, and is used once.
void TerrainController::SetNewScene(int indexScene) {
  SetSceneLook(SceneKind::kNormal);
  if (oldIndexScenesNow != -1) {
    indexScenesNow = oldIndexScenesNow;
    oldIndexScenesNow = -1;
  } else if (indexScene >= 0) {
    indexScenesNow = indexScene;
  } else {
    // With fewer than two normal scenes there is no other one to draw: stay.
    const int drawn = DrawScene(listIndexScenesNormal, indexScenesNow);
    if (drawn >= 0) indexScenesNow = drawn;
  }
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  PlaceFront(maxShowTerrainFront, false);
}

void TerrainController::SetBonusScene() {
  // Drawn and checked before anything changes, so a failed draw leaves the current run as it was.
  const int drawn = DrawScene(listIndexScenesBonus, -1);
  if (drawn < 0 || !SceneUsable(drawn)) {
    Log("no bonus-road scene to run");
    return;
  }
  Modules.scoreBonusRoadRun = 0;
  Modules.mesBonusTextAwesome = Modules.mesBonusTextPerfect = false;
  // The speed is remembered and set to zero; the world stands until UpdateSpeedBack first runs,
  // after timeShowChest.
  oldSpeedGame = Modules.speedGame;
  Modules.speedGame = 0;
  // Has to be stored before indexScenesNow is overwritten, as SetNewScene returns to it.
  oldIndexScenesNow = indexScenesNow;
  SetSceneLook(SceneKind::kBonus);
  indexScenesNow = drawn;
  // The last valid index: a scene with 8 codes starts at 7.
  runCodeTerrain = static_cast<int>(SceneCodes(drawn).size()) - 1;
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  PlaceFront(maxShowTerrainBack, false);
  Invoke("UpdateSpeedBack", Modules.timeShowChest);
}

void TerrainController::SetTempleScene() {
  const int drawn = DrawScene(listIndexScenesTemple, -1);
  if (drawn < 0 || !SceneUsable(drawn)) {
    Log("no temple scene to run");
    return;
  }
  // The speed before the temple is stored first, since the next line replaces it.
  Modules.speedTempleRunBefore = Modules.speedGame;
  Modules.speedGame = Modules.speedTempleRun;
  oldIndexScenesNow = indexScenesNow;
  SetSceneLook(SceneKind::kTemple);
  indexScenesNow = drawn;
  runCodeTerrain = 0;
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  PlaceFront(maxShowTerrainFront, false);
}

// Raises the speed by one step and schedules itself again. Outside play it keeps rescheduling
// without raising, so the ramp goes on after a pause. With the defaults, 0.001 every 3 seconds, a
// minute of play adds 0.02.
void TerrainController::UpdateSpeedMap() {
  if (Modules.statusGame == StatusGame::play) {
    if (Modules.speedGame > Modules.maxSpeedGame) {
      // Found above the cap: the ramp is over for this run.
      Modules.speedGame = Modules.maxSpeedGame;
      return;
    }
    // The step may go just past the cap; the next call then clamps it and ends the ramp.
    Modules.speedGame += stepSpeedMove;
  }
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::UpdateSpeedBack() {
  Modules.speedGame += 0.75f;
  // Starting from 0 with nothing else changing the speed, 13 calls reach 9.75 and the 14th reaches
  // 10.5, which ends the chain 3.25 seconds after the first call.
  if (Modules.speedGame < 10) Invoke("UpdateSpeedBack", 0.25f);
}

void TerrainController::GetListCodeTerrainNow() {
  std::vector<std::string> codes;
  for (const Ref<SceneObject>& c : listShowTerrain)
    if (TerrainInformation* info = Info(c.get())) codes.push_back(info->codeTerrain);
  // Joined in track order with the separator ValidateResumePoint splits on, so a chunk code must
  // not contain a semicolon.
  listCodeTerrain = Join(codes, ";");
}

}  // namespace vt
