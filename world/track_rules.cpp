#include "world/track_rules.h"

#include "world/create_pool_terrains.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"

#include <algorithm>
#include <map>
#include <set>

namespace vt {

std::vector<std::string> CheckTrackRules(const CreatePoolTerrains& pool, const TerrainController& terrain) {
  std::vector<std::string> problems;
  std::map<std::string, const TerrainInformation*> templates;
  for (const Ref<SceneObject>& t : pool.listTypeTerrain)
    if (SceneObject* o = t.get())
      if (auto* info = o->GetComponent<TerrainInformation>()) {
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
