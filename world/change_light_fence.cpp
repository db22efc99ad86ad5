/*
 * Steps a signal lamp through its colours, each step scheduling the next after a random delay. Two
 * flags, lightRedNow and lightYellowNow, hold where the cycle stands.
 */
#include "world/change_light_fence.h"

#include "engine/base/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "world/material_slot.h"

namespace vt {

void ChangeLightFence::Reflect(FieldVisitor& v) {
  v.Field("lightRed", lightRed);
  v.Field("lightGreen", lightGreen);
  v.Field("lightYellow", lightYellow);
  v.Field("timeChange", timeChange);
  v.Field("lightRedNow", lightRedNow);
  v.Field("indexMat", indexMat);
  v.Field("lightYellowNow", lightYellowNow);
  v.Field("myMesh", myMesh);
}

void ChangeLightFence::DeclareMethods(MethodTable<ChangeLightFence>& m) {
  m.Add<&ChangeLightFence::UpdateNewLight>("UpdateNewLight");
}

void ChangeLightFence::Start() {
  if (!myMesh) myMesh = gameObject()->GetComponentInChildren<MeshRenderer>(true);
  // Set whatever value was loaded, so the flag agrees with the red painted next.
  lightRedNow = true;
  Apply(lightRed);
  ScheduleNext();
}

void ChangeLightFence::UpdateNewLight() {
  if (lightRedNow) {
    // The yellow flag is still set from the last round; clearing it here lets yellow follow this
    // green.
    lightRedNow = lightYellowNow = false;
    Apply(lightGreen);
  } else if (lightYellow && !lightYellowNow) {
    lightYellowNow = true;
    Apply(lightYellow);
  } else {
    lightRedNow = true;
    Apply(lightRed);
  }
  ScheduleNext();
}

void ChangeLightFence::Apply(const AssetRef<Material>& light) {
  MeshRenderer* renderer = myMesh.get();
  // Without a renderer or material the lamp keeps its look, but the cycle goes on.
  if (!renderer || !light) return;
  if (MeshRenderer* slot = MaterialSlot(renderer->gameObject(), indexMat)) slot->ApplyMaterial(*light);
}

void ChangeLightFence::ScheduleNext() { Invoke("UpdateNewLight", Random::Global().Range(timeChange.x, timeChange.y)); }

}  // namespace vt
