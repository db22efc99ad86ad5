/*
 * Finds a model's n-th MeshRenderer by counting down through its object tree.
 */
#include "world/material_slot.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace vt {

namespace {
// All levels share left by reference, so renderers passed in one child still count in the next:
// from 2, the third is returned.
MeshRenderer* Walk(SceneObject* o, int& left) {
  for (Component* c : o->components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
      if (left == 0) return r;
      --left;
    }
  for (SceneObject* child : o->transform().children())
    if (MeshRenderer* r = Walk(child, left)) return r;
  return nullptr;
}
}  // namespace

MeshRenderer* MaterialSlot(SceneObject* model, int index) {
  if (!model || index < 0) return nullptr;
  return Walk(model, index);
}

}  // namespace vt
