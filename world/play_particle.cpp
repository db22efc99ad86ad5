/*
 * Plays one pooled effect with its sound and, if hideObjects is set, triggers that panel's hide
 * animation until a timed call shows it again.
 */
#include "world/play_particle.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"

namespace vt {

void PlayParticle::Reflect(FieldVisitor& v) {
  v.Field("audioPlay", audioPlay);
  v.Field("hideObjects", hideObjects);
  v.Field("timeParticle", timeParticle);
}

void PlayParticle::DeclareMethods(MethodTable<PlayParticle>& m) {
  // Play passes this name to Invoke as a string, so the two must stay the same.
  m.Add<&PlayParticle::ShowPanelHide>("ShowPanelHide");
}

void PlayParticle::Play(bool isCoins, bool playAudio) {
  SceneObject* self = gameObject();
  self->SetActive(true);
  if (playAudio) Modules.PlayAudioClipFree(audioPlay, isCoins);
  if (auto* own = self->GetComponent<ParticleSystem>()) own->Play();
  // Only direct children are started by this loop, not systems nested deeper.
  for (SceneObject* child : self->transform().children())
    if (auto* system = child->GetComponent<ParticleSystem>()) system->Play();
  if (SceneObject* panel = hideObjects.get()) {
    if (auto* animator = panel->GetComponent<Animator>()) animator->SetTrigger("TriHide");
    Invoke("ShowPanelHide", timeParticle);
  }
}

// The object's own system decides; without one the first child speaks for all, and
// HighItemsController may reuse the effect once that child stops.
bool PlayParticle::IsPlay() const {
  const SceneObject* self = gameObject();
  if (const auto* own = self->GetComponent<ParticleSystem>()) return own->isPlaying();
  const auto& children = self->transform().children();
  if (children.empty()) return false;
  const auto* first = children.front()->GetComponent<ParticleSystem>();
  return first && first->isPlaying();
}

void PlayParticle::ShowPanelHide() {
  if (SceneObject* panel = hideObjects.get())
    if (auto* animator = panel->GetComponent<Animator>()) animator->SetTrigger("TriShow");
}

}  // namespace vt
