#pragma once
// A level-crossing signal: red, then green, then yellow (when it has one), then red again,
// each held for a random time.

#include "engine/render/material.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class MeshRenderer;

class ChangeLightFence : public Component {
  VT_COMPONENT(ChangeLightFence)
 public:
  AssetRef<Material> lightRed;
  AssetRef<Material> lightGreen;
  /// Optional: without it the signal goes from green straight to red.
  AssetRef<Material> lightYellow;
  /// Seconds a colour is held: drawn between x and y.
  Vec2 timeChange{5, 10};
  bool lightRedNow = true;
  /// Material slot of the lamp (world/material_slot.h), counted from myMesh's object.
  int indexMat = 0;
  bool lightYellowNow = false;
  /// The signal's renderer; the first one on the object or below it when left empty.
  Ref<MeshRenderer> myMesh;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<ChangeLightFence>& m);
  void Start() override;
  void UpdateNewLight();

 private:
  void Apply(const AssetRef<Material>& light);
  void ScheduleNext();
};

}  // namespace vt
