/*
 * Keeps one cloned shadow on the ground below a character. Each LateUpdate checks the page and the
 * hide conditions, casts a ray down, then places the clone, which MakeShadow creates on the first
 * hit and reuses afterwards. Hiding only deactivates the clone, while RemoveShadow destroys it and
 * lets a later frame make a new one.
 */
#include "world/shadow_fixed.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/render/blob_shadow.h"
#include "engine/scene/engine.h"

namespace vt {

namespace {
bool Shown(const Ref<SceneObject>& o) {
  const SceneObject* p = o.get();
  return p && p->activeInHierarchy();
}
}  // namespace

void ShadowFixed::Reflect(FieldVisitor& v) {
  v.Field("fakeShadow", fakeShadow);
  v.Field("pointRaycast", pointRaycast);
  v.Field("colliderAllow", colliderAllow);
}

void ShadowFixed::DeclareMethods(MethodTable<ShadowFixed>& m) {
  m.Add<&ShadowFixed::RemoveShadow>("RemoveShadow");
}

bool ShadowFixed::PageShown() {
  // Without either page there is nothing to wait for, so the shadow works in plain scenes too.
  if (!Modules.containMainGame.get() && !Modules.containHighScore.get()) return true;
  return Shown(Modules.containMainGame) || Shown(Modules.containHighScore);
}

void ShadowFixed::LateUpdate() {
  // Nothing needs hiding here: a clone made under a page disappears with that page.
  if (!PageShown()) return;
  // The bonus effect's flash hides the shadow, except in the temple.
  if (!activeShadow_ || (Modules.statusGame == StatusGame::bonusEffect && !Modules.useTemple)) {
    HideShadow();
    return;
  }
  const SceneObject* from = pointRaycast.get() ? pointRaycast.get() : gameObject();
  const auto hit = Physics::Raycast(from->transform().position(), {0, -1, 0}, kRayLength, colliderAllow.bits, false);
  // A hit without an object counts as a miss, because the tilt below is read from that object.
  if (!hit || !hit->gameObject) {
    HideShadow();
    return;
  }
  SceneObject* shadow = MakeShadow();
  if (!shadow) return;
  shadow->SetActive(true);
  shadow->transform().SetPosition(hit->point + Vec3(0, kRaise, 0));
  // Tilted with a ramp it lies on.
  shadow->transform().SetEulerAngles({hit->gameObject->transform().localEulerAngles().x, 0, 0});
  if (auto* disc = shadow->GetComponent<BlobShadow>()) {
    // The disc takes its height from this ray instead of probing for itself; it gets the surface
    // height, without kRaise.
    disc->useGroundProbe = false;
    disc->groundHeight = hit->point.y;
  }
}

SceneObject* ShadowFixed::MakeShadow() {
  if (SceneObject* live = shadowShow.get()) return live;
  const SceneObject* original = fakeShadow.get();
  if (!original) {
    Log("ShadowFixed: " + gameObject()->Path() + " has no fakeShadow to clone, showing none");
    // Once: without a template there is nothing to show until the character is set up again.
    SetEnabled(false);
    return nullptr;
  }
  SceneObject* parent = Shown(Modules.containHighScore) ? Modules.containHighScore.get() : Modules.containMainGame.get();
  SceneObject* shadow = Instantiate(*original, parent);
  shadowShow = shadow;
  return shadow;
}

void ShadowFixed::HideShadow() {
  if (SceneObject* live = shadowShow.get(); live && live->activeSelf()) live->SetActive(false);
}

void ShadowFixed::RemoveShadow() {
  // The reference is cleared as well, so that MakeShadow clones afresh.
  if (SceneObject* live = shadowShow.get()) Destroy(live);
  shadowShow = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
  // The flag is kept because LateUpdate would otherwise show the shadow again on the next frame.
  activeShadow_ = value;
  if (!value) HideShadow();
}

}  // namespace vt
