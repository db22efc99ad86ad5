/*
 * Plays a sound, then times the object's removal. With a panel to hide, Start triggers its hiding
 * and ShowPanelHide later destroys the object; OnDestroy then brings the panel back.
 */
#include "world/destroy_particle.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/engine.h"
#include "world/random_pick.h"

namespace vt {

namespace {
// The one clip that plays with the rising coin pitch.
constexpr const char* kCoinClip = "EatCoin";

void Trigger(const Ref<SceneObject>& panel, const char* name) {
  if (SceneObject* o = panel.get())
    if (auto* animator = o->GetComponent<Animator>()) animator->SetTrigger(name);
}
}  // namespace

void DestroyParticle::Reflect(FieldVisitor& v) {
  v.Field("sound", sound);
  v.Field("listSound", listSound);
  v.Field("timeMore", timeMore);
  v.Field("hideObjects", hideObjects);
}

void DestroyParticle::DeclareMethods(MethodTable<DestroyParticle>& m) {
  m.Add<&DestroyParticle::ShowPanelHide>("ShowPanelHide");
}

void DestroyParticle::Start() {
  // An empty list draws nothing and leaves the sound set in the data.
  if (const AssetRef<AudioClip>* drawn = RandomPick(listSound)) sound = *drawn;
  if (sound) Modules.PlayAudioClipFree(sound, sound->name() == kCoinClip);
  // Leaves before the panel is hidden, as no removal is planned that would show it again.
  if (timeMore < 0) return;
  float life = timeMore;
  if (const auto* system = gameObject()->GetComponent<ParticleSystem>()) life += system->duration;
  if (!hideObjects) {
    Destroy(gameObject(), life);
    return;
  }
  Trigger(hideObjects, "TriHide");
  // Called by name, so the text must match the entry in DeclareMethods.
  Invoke("ShowPanelHide", life);
}

void DestroyParticle::ShowPanelHide() { Destroy(gameObject()); }

void DestroyParticle::OnDestroy() { Trigger(hideObjects, "TriShow"); }

}  // namespace vt
