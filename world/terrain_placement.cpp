// Placing the next chunk of the current scene in front of (or, on a bonus road's backward
// intro, behind) the last visible one.

#include "world/terrain_controller.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/scene/engine.h"
#include "world/destroy_particle.h"
#include "world/terrain_information.h"

#include <algorithm>

namespace vt {

SceneObject* TerrainController::ShowBanner(const std::vector<Ref<SceneObject>>& templates) {
  SceneObject* parent = Modules.parentTextEffect.get();
  const int slot = Modules.indexLanguage;
  // The language index picks the template, so a language without an entry or with an empty one
  // shows no banner.
  if (!parent || slot < 0 || slot >= static_cast<int>(templates.size()) || !templates[slot]) return nullptr;
  for (SceneObject* child : parent->transform().children()) Destroy(child);
  SceneObject* banner = Instantiate(*templates[slot], parent);
  // The banner hides the HUD panel behind it while it lives.
  if (auto* life = banner->GetComponent<DestroyParticle>()) life->hideObjects = Modules.parentShowHide;
  banner->SetActive(true);
  return banner;
}

// Takes the clone at the cursor runCodeTerrain, or an alternative to it, sets it against the last
// visible chunk and appends it to listShowTerrain. A call may place nothing: on an empty scene, at
// the end of a bonus or temple road, at an empty slot or when the clone is still active.
void TerrainController::AddNewTerrain(bool handleSafe) {
  const auto& codes = SceneCodes(indexScenesNow);
  const auto& clones = SceneClones(indexScenesNow);
  const int count = static_cast<int>(std::min(codes.size(), clones.size()));
  if (count == 0) return;

  // Going backward, the list ends with the scene's first chunk. If chunks 3, 2, 1, 0 are visible,
  // reversing gives 0, 1, 2, 3 and the cursor becomes 4, the next one ahead. runFront must be 1
  // before the nested call, which uses it for position and step.
  if (runCodeTerrain < 0) {
    // The backward intro of a bonus road reached the start of its scene: run forward.
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    CancelInvoke("UpdateSpeedBack");
    Modules.speedGame = oldSpeedGame;
    Modules.startBonusRoad = true;
    runFront = 1;
    AddNewTerrain(handleSafe);
    ShowBanner(Modules.textRoadBonus);
    return;
  }
  // Normal scenes wrap to their first chunk; a bonus or temple road is not extended, and the
  // cursor stays at its end.
  if (runCodeTerrain >= count) {
    if (Modules.useBonus || Modules.useTemple) return;
    runCodeTerrain = 0;
  }
  if (Modules.gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

  int index = runCodeTerrain;
  // The step moves the cursor and not index, so using an alternative does not change which chunk
  // comes next.
  const auto step = [this] { runCodeTerrain += runFront >= 1 ? 1 : -1; };
  TerrainInformation* info = Info(clones[static_cast<std::size_t>(index)].get());
  if (!info) {
    // An empty pool slot (a code without a template): nothing to place here.
    step();
    return;
  }

  if (runFront >= 1) {
    const std::vector<std::string>& ran = info->listTerrainRan;
    std::string pick;
    // Saved codes take the place of the random roll. Each placement uses up one entry, even when
    // it is not among this chunk's alternatives, which keeps the entries in step with the chunks.
    if (listCodeTerrain.empty()) {
      const int r = Random::Global().Range(0, 100);
      if (r < info->percentRan && !ran.empty())
        pick = ran[static_cast<std::size_t>(Random::Global().Range(0, static_cast<int>(ran.size())))];
    } else {
      std::vector<std::string> saved = Split(listCodeTerrain, ';');
      if (!ran.empty() && std::find(ran.begin(), ran.end(), saved.front()) != ran.end()) pick = saved.front();
      saved.erase(saved.begin());
      listCodeTerrain = Join(saved, ";");
    }
    if (!pick.empty()) {
      auto usable = [&](int i) {
        SceneObject* c = clones[static_cast<std::size_t>(i)].get();
        TerrainInformation* ci = Info(c);
        return ci && ci->codeTerrain == pick && !c->activeSelf();
      };
      // The slots the cursor reaches next are left out, so no chunk due soon is used up early.
      // With index 10 and maxShowTerrainFront 6, the search covers 0 to 9 and then 16 onward.
      // Without a hit the original chunk stays.
      int hit = -1;
      for (int i = 0; i < index && hit < 0; ++i)
        if (usable(i)) hit = i;
      for (int i = index + maxShowTerrainFront; i < count && hit < 0; ++i)
        if (usable(i)) hit = i;
      if (hit >= 0) index = hit;
    }
  }

  SceneObject* chunk = clones[static_cast<std::size_t>(index)].get();
  info = Info(chunk);
  if (chunk->activeSelf()) {
    // A scene shorter than the visible stretch would move a chunk that is still in view.
    Log("track scene " + std::to_string(indexScenesNow) + " is too short for its visible chunks");
    step();
    return;
  }
  // Centres lie half of each length apart: after a chunk of length 10 at z 20, one of length 6
  // goes to 28 running forward, or to 12 backward. pointCodeTerrain serves only when nothing is
  // visible.
  float z = pointCodeTerrain;
  if (!listShowTerrain.empty()) {
    SceneObject* last = listShowTerrain.back().get();
    TerrainInformation* lastInfo = Info(last);
    if (last && lastInfo)
      z = last->transform().localPosition().z + runFront * 0.5f * lastInfo->lengthTerrain +
          runFront * 0.5f * info->lengthTerrain;
  }
  chunk->transform().SetLocalPosition({0, 0, z});
  chunk->SetActive(true);

  if (SceneObject* fog = fakeFogWater.get()) {
    if (Modules.reducedEffect >= 1) {
      fog->SetActive(false);
    } else if (info->fakeFogWater) {
      const Vec3 p = fog->transform().position();
      fog->transform().SetPosition({p.x, info->highFogWater, p.z});
      fog->SetActive(true);
      // The flag keeps the fog for one more chunk: the first chunk without fog only clears it, and
      // the second hides the fog.
      checkFakeWaterBefore = true;
    } else if (checkFakeWaterBefore) {
      checkFakeWaterBefore = false;
    } else {
      fog->SetActive(false);
    }
  }

  info->Restart(handleSafe);
  listShowTerrain.emplace_back(chunk);
  Modules.waterTerrain = info->isWaterTerrain;
  step();
}

}  // namespace vt
