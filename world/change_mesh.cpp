/*
 * Shows one model of a list at a time on a random timer, and clones an object as a child at start.
 */
#include "world/change_mesh.h"

#include "engine/base/random.h"
#include "engine/scene/engine.h"

namespace vt {

void ChangeMesh::Start() { Invoke("ChangeMeshNow", Random::Global().Range(timeChange.x, timeChange.y)); }

void ChangeMesh::ChangeMeshNow() {
  for (const Ref<SceneObject>& m : listMesh)
    if (SceneObject* o = m.get()) o->SetActive(false);
  if (!listMesh.empty()) {
    // With three models the order is 1, 2, 0; the test above prevents a modulo by zero.
    indexNow = (indexNow + 1) % static_cast<int>(listMesh.size());
    if (SceneObject* o = listMesh[static_cast<std::size_t>(indexNow)].get()) o->SetActive(true);
  }
  Invoke("ChangeMeshNow", Random::Global().Range(timeChange.x, timeChange.y));
}

void AddChangeMesh::Start() {
  if (SceneObject* o = objectCheck.get()) Instantiate(*o, gameObject());
}

}  // namespace vt
