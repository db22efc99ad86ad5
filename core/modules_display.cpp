// Display helpers of Modules that act on renderers, particles and animators.

#include "core/modules.h"
#include "core/scene_helpers.h"
#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace vt {

// Walks the subtree depth first. The names in nameStop are checked on children only, so the object
// passed in is switched even if its own name is listed.
void ModulesClass::SetAllRenderer(SceneObject* tran, const std::vector<std::string>& nameStop, bool status) {
  if (!tran) return;
  if (auto* r = tran->GetComponent<MeshRenderer>()) r->SetEnabled(status);
  for (SceneObject* child : tran->transform().children()) {
    // A stopped child keeps its renderers, and so does everything under it.
    if (std::find(nameStop.begin(), nameStop.end(), child->name()) != nameStop.end()) continue;
    SetAllRenderer(child, nameStop, status);
  }
}

void PlayParticles(SceneObject* object) {
  if (!object) return;
  object->SetActive(true);
  if (auto* p = object->GetComponentInChildren<ParticleSystem>()) p->Play();
}

void OpenDialog(SceneObject* dialog) {
  if (!dialog) return;
  dialog->SetActive(true);
  if (auto* a = dialog->GetComponent<Animator>()) a->SetTrigger("TriOpen");
}

void CloseDialog(SceneObject* dialog) {
  if (!dialog || !dialog->activeSelf()) return;
  if (auto* a = dialog->GetComponent<Animator>()) {
    // An open trigger not yet consumed would otherwise stay pending and could reopen the dialog
    // after the close.
    a->ResetTrigger("TriOpen");
    a->SetTrigger("TriClose");
  } else {
    // With no animator to play a closing animation the dialog is hidden at once; in the other
    // branch it is still active on return.
    dialog->SetActive(false);
  }
}

}  // namespace vt
