#include "world/track_rules.h"

#include "world/create_pool_terrains.h"
#include "world/crossroads.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"

#include <algorithm>
#include <map>
#include <set>

namespace vt {

std::vector<std::string> CheckTemplateRules(const SceneObject& chunk, const std::string& name) {
  std::vector<std::string> problems;
  const auto* info = chunk.GetComponent<TerrainInformation>();
  if (!info) return {name + ": a template carries a TerrainInformation"};
  if (info->lengthTerrain < kMinChunkLength || info->lengthTerrain > kMaxChunkLength)
    problems.push_back(name + ": lengthTerrain " + std::to_string(info->lengthTerrain) + " is outside " +
                       std::to_string(kMinChunkLength) + " to " + std::to_string(kMaxChunkLength));
  if (info->percentRan < 0 || info->percentRan > 100)
    problems.push_back(name + ": percentRan " + std::to_string(info->percentRan) + " is not a percentage");
  if (!info->containDisplays || !info->containInsteads || !info->coinDisplays || !info->coinInsteads)
    problems.push_back(name + ": needs containDisplays, containInsteads, coinDisplays and coinInsteads");
  std::vector<Crossroads*> sides;
  chunk.GetComponentsInChildren(sides, true);
  if (!sides.empty()) {
    if (!info->objectRotate) problems.push_back(name + ": a crossroads needs its objectRotate, the pivot that turns");
    bool left = false, right = false;
    for (const Crossroads* side : sides) {
      (side->leftCrossroads ? left : right) = true;
      if (side->terrainCrossroads.get() != &chunk)
        problems.push_back(name + ": crossroads side " + side->gameObject()->name() +
                           " must name its chunk in terrainCrossroads");
    }
    if (!left || !right) problems.push_back(name + ": a crossroads turns both ways: it needs a left and a right side");
  }
  return problems;
}

std::vector<std::string> CheckTrackRules(const CreatePoolTerrains& pool, const TerrainController& terrain) {
  std::vector<std::string> problems;
  std::map<std::string, const TerrainInformation*> templates;
  for (const Ref<SceneObject>& t : pool.listTypeTerrain)
    if (SceneObject* o = t.get())
      if (auto* info = o->GetComponent<TerrainInformation>()) {
        for (std::string& p : CheckTemplateRules(*o, info->codeTerrain)) problems.push_back(std::move(p));
        if (templates.count(info->codeTerrain)) problems.push_back("two templates have the code " + info->codeTerrain);
        templates[info->codeTerrain] = info;
      }
  const int sceneCount = static_cast<int>(pool.listSceneTerrain.size());
  auto checkList = [&](const std::vector<int>& list, const char* kind, std::size_t minCodes) {
    if (list.empty()) problems.push_back(std::string("no ") + kind + " scene");
    for (int s : list) {
      if (s < 0 || s >= sceneCount) {
        problems.push_back(std::string(kind) + " scene " + std::to_string(s) + " does not exist");
        continue;
      }
      if (pool.listSceneTerrain[s].listTerrain.size() < minCodes)
        problems.push_back(std::string(kind) + " scene " + std::to_string(s) + " has " +
                           std::to_string(pool.listSceneTerrain[s].listTerrain.size()) + " chunks, needs " +
                           std::to_string(minCodes));
    }
  };
  checkList(terrain.listIndexScenesNormal, "normal", static_cast<std::size_t>(terrain.maxShowTerrainFront) + 1);
  checkList(terrain.listIndexScenesBonus, "bonus-road", static_cast<std::size_t>(terrain.maxShowTerrainBack) + 2);
  checkList(terrain.listIndexScenesTemple, "temple", static_cast<std::size_t>(terrain.maxShowTerrainFront) + 1);
  if (terrain.listIndexScenesNormal.size() < 2) problems.push_back("fewer than two normal scenes to switch between");
  std::map<int, std::string> kindOf;
  for (const auto& [list, kind] : {std::pair{&terrain.listIndexScenesNormal, "normal"},
                                   {&terrain.listIndexScenesBonus, "bonus-road"},
                                   {&terrain.listIndexScenesTemple, "temple"}})
    for (int s : *list)
      if (auto [it, fresh] = kindOf.emplace(s, kind); !fresh)
        problems.push_back("scene " + std::to_string(s) + " is listed as " + it->second + " and as " + kind);

  for (int s = 0; s < sceneCount; ++s) {
    const auto& codes = pool.listSceneTerrain[s].listTerrain;
    const std::set<std::string> inScene(codes.begin(), codes.end());
    for (const std::string& code : codes) {
      auto it = templates.find(code);
      if (it == templates.end()) {
        problems.push_back("scene " + std::to_string(s) + ": no template has the code " + code);
        continue;
      }
      for (const std::string& alt : it->second->listTerrainRan) {
        auto a = templates.find(alt);
        if (!inScene.count(alt) || a == templates.end())
          problems.push_back("scene " + std::to_string(s) + ": alternative " + alt + " of " + code +
                             " is not a chunk of the scene");
        else if (a->second->lengthTerrain != it->second->lengthTerrain)
          problems.push_back("scene " + std::to_string(s) + ": alternative " + alt + " of " + code +
                             " has another length");
      }
    }
  }
  for (int s : terrain.listIndexScenesNormal)
    if (s >= 0 && s < sceneCount && !pool.listSceneTerrain[s].listTerrain.empty()) {
      auto it = templates.find(pool.listSceneTerrain[s].listTerrain.front());
      if (it != templates.end() && !it->second->supportMenu)
        problems.push_back("normal scene " + std::to_string(s) + " does not start with a chunk that stands behind the menu");
    }
  return problems;
}

}  // namespace vt
