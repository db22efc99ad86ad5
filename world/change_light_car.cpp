/*
 * Swaps two materials between two lamps on a repeating timer that Start sets up, with rightLight
 * holding whose turn it is.
 */
#include "world/change_light_car.h"

#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"

namespace vt {

namespace {
constexpr float kDefaultBlink = 2;

// A lamp without a renderer or material is skipped while the other still swaps.
void Paint(const Ref<MeshRenderer>& renderer, const AssetRef<Material>& material) {
  if (MeshRenderer* r = renderer.get(); r && material) r->ApplyMaterial(*material);
}
}  // namespace

void ChangeLightCar::Reflect(FieldVisitor& v) {
  v.Field("matRed", matRed);
  v.Field("matBlue", matBlue);
  v.Field("meshA", meshA);
  v.Field("meshB", meshB);
  v.Field("timeBlink", timeBlink);
  v.Field("rightLight", rightLight);
}

void ChangeLightCar::DeclareMethods(MethodTable<ChangeLightCar>& m) {
  m.Add<&ChangeLightCar::ChangeLight>("ChangeLight");
}

void ChangeLightCar::Start() {
  if (timeBlink <= 0) {
    Log("ChangeLightCar: timeBlink must be positive, using 2");
    timeBlink = kDefaultBlink;
  }
  // The first swap comes after one full timeBlink; until then the lamps keep the materials they
  // came with.
  InvokeRepeating("ChangeLight", timeBlink, timeBlink);
}

void ChangeLightCar::ChangeLight() {
  Paint(meshA, rightLight ? matRed : matBlue);
  Paint(meshB, rightLight ? matBlue : matRed);
  rightLight = !rightLight;
}

}  // namespace vt
