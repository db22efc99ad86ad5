/*
 * Ties the fog distances and the alpha of the matBGChangeMap material to the runner's height
 * during flyScene; ResetValue sets the distances again without the height.
 */
#include "world/change_height_fog.h"

#include "core/modules.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

#include <algorithm>

namespace vt {

void ChangeHeightFog::FixedUpdate() {
  SceneObject* hero = Modules.mainCharacter.get();
  if (!hero || Modules.statusGame != StatusGame::flyScene) return;
  const float h = hero->transform().position().y / maxHeight;
  const float a = std::max(0.0f, fogOrigin.x - Modules.distanceFogTempleX);
  const float b = fogOrigin.y - Modules.distanceFogTempleY;
  // With fogOrigin (70, 130), no temple shift and maxHeight 50, height 25 gives 35 and 65; height
  // 50 gives 0 and the minimum 30.
  RenderSettings::fogStartDistance = std::max(fogMinValue.x, a - h * a);
  RenderSettings::fogEndDistance = std::max(fogMinValue.y, b - h * b);
  if (Material* m = Modules.matBGChangeMap.get()) {
    m->color = Modules.colorBGChangeMap;
    // The height replaces the tint's own alpha: 0 at height 0, 1 at maxHeight.
    m->color.a = h;
  }
}

void ChangeHeightFog::ResetValue(bool resetColorTemple) {
  const float a = std::max(0.0f, fogOrigin.x - Modules.distanceFogTempleX);
  const float b = fogOrigin.y - Modules.distanceFogTempleY;
  RenderSettings::fogStartDistance = a < 0 ? fogMinValue.x : a;
  RenderSettings::fogEndDistance = b < 0 ? fogMinValue.y : b;
  if (resetColorTemple && Modules.statusGame == StatusGame::flyScene)
    if (Material* m = Modules.matBGChangeMap.get()) m->color.a = 0;
}

}  // namespace vt
