#pragma once
// On every track chunk: what the chunk is (code, length, random alternatives, water, menu
// support) and what to show, hide and restart each time the pooled chunk is reused.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <vector>

namespace vt {

class TerrainInformation : public Component {
  VT_COMPONENT(TerrainInformation)
 public:
  std::string codeTerrain = "A00";
  /// Along z in world units; the chunk's origin is its centre.
  float lengthTerrain = 5.0f;
  std::vector<std::string> listTerrainRan;
  /// Chance in percent that an alternative is tried.
  int percentRan = 0;
  bool supportMenu = true;
  bool isWaterTerrain = false;
  bool fakeFogWater = false;
  float highFogWater = -2.5f;
  Ref<SceneObject> objectRotate;
  Ref<SceneObject> objectTwoSide;
  Ref<SceneObject> objectWater;
  Ref<SceneObject> containDisplays;
  Ref<SceneObject> containInsteads;
  Ref<SceneObject> coinDisplays;
  Ref<SceneObject> coinInsteads;
  std::vector<Ref<SceneObject>> listObjectChilds;
  std::vector<Ref<SceneObject>> listDisplays;
  std::vector<Ref<SceneObject>> listInsteads;
  std::vector<Vec3> listOriginPointDisplays;
  std::vector<Vec3> listOriginPointInsteads;
  int runReset = 0;
  int typeReset = 0;
  bool startReset = false;
  /// Objects handled per frame by a spread reset.
  int handelPerTime = 2;

  void Reflect(FieldVisitor& v) override;

  /// Collects the reset lists; once, right after the chunk is cloned into the pool.
  void GetStart();
  /// Resets the chunk for reuse; with handleSafe the work is spread over the next frames.
  void Restart(bool handleSafe);
  void Update() override;

 private:
  void HideInstead(std::size_t i);
  void ShowDisplay(std::size_t i);
};

}  // namespace vt
