// Where the world stood when a run ended: the menu rebuilds the same stretch of track.

#include "world/terrain_controller.h"

#include "core/modules.h"
#include "engine/base/math.h"
#include "runner/hero_controller.h"
#include "world/terrain_information.h"
#include "world/track_queries.h"

#include <algorithm>

namespace vt {

// Packs the scene index in x, the clone index in y, the front chunk's z in z and the ground height
// in w. A scene outside listIndexScenesNormal gives all zeros.
Vec4 TerrainController::GetPointRunTerrain() {
  Vec4 point{0, 0, 0, 0};
  if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
      listIndexScenesNormal.end())
    return point;
  const int clones = static_cast<int>(SceneClones(indexScenesNow).size());
  point.x = static_cast<float>(indexScenesNow);
  // The cursor is already past the visible chunks, so stepping back finds the front one. With the
  // cursor at 2, 6 visible and 20 clones, -4 wraps to 16.
  float y = static_cast<float>(runCodeTerrain - maxShowTerrainFront);
  if (y < 0) y += static_cast<float>(clones) + (Modules.gameGuide == "YES" ? maxShowTerrainFront : 0);
  point.y = y;
  float ground = 0;
  if (SceneObject* hero = Modules.mainCharacter.get())
    if (auto* h = hero->GetComponent<HeroController>()) ground = GroundNear(h->RayOrigin().y);
  point.w = ground;
  // Cleared up front because the branch that goes back to an earlier chunk returns without calling
  // GetListCodeTerrainNow.
  listCodeTerrain.clear();

  SceneObject* first = listShowTerrain.empty() ? nullptr : listShowTerrain.front().get();
  TerrainInformation* firstInfo = Info(first);
  if (listShowTerrain.size() >= 2 && firstInfo) {
    SceneObject* second = listShowTerrain[1].get();
    TerrainInformation* secondInfo = Info(second);
    if (firstInfo->supportMenu) {
      // The second chunk cannot stand behind the menu and its near edge is closer than
      // destanShowMore, so the offset is dropped and the front chunk is placed at zero.
      if (secondInfo && !secondInfo->supportMenu &&
          second->transform().localPosition().z < 0.5f * secondInfo->lengthTerrain + destanShowMore) {
        point.y = static_cast<float>(RoundToInt(point.y));
        point.z = 0;
        point.w = 0;
        GetListCodeTerrainNow();
        return point;
      }
    } else {
      // Go back to the nearest earlier chunk that can stand behind the menu.
      const auto& list = SceneClones(indexScenesNow);
      int found = -1;
      // The bounds test is needed because the guide's larger wrap can put y past the end of the
      // list.
      for (int i = RoundToInt(point.y) - 1; i >= 0 && found < 0; --i)
        if (i < static_cast<int>(list.size()))
          if (TerrainInformation* ci = Info(list[static_cast<std::size_t>(i)].get()); ci && ci->supportMenu) found = i;
      point.y = static_cast<float>(found);
      point.z = 0;
      point.w = 0;
      return point;
    }
  }
  point.z = first ? first->transform().localPosition().z : 0.0f;
  GetListCodeTerrainNow();
  return point;
}

}  // namespace vt
