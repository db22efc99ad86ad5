#pragma once
// Cycles through a list of models at random intervals (flickering signs, animated scenery).

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace vt {

class ChangeMesh : public Component {
  VT_COMPONENT(ChangeMesh)
 public:
  std::vector<Ref<SceneObject>> listMesh;
  Vec2 timeChange{1, 3};
  int indexNow = 0;

  void Reflect(FieldVisitor& v) override {
    v.Field("listMesh", listMesh);
    v.Field("timeChange", timeChange);
  }
  static void DeclareMethods(MethodTable<ChangeMesh>& m) { m.Add<&ChangeMesh::ChangeMeshNow>("ChangeMeshNow"); }
  void Start() override;
  void ChangeMeshNow();
};

/// Clones an object as its own child when it starts.
class AddChangeMesh : public Component {
  VT_COMPONENT(AddChangeMesh)
 public:
  Ref<SceneObject> objectCheck;
  void Reflect(FieldVisitor& v) override { v.Field("objectCheck", objectCheck); }
  void Start() override;
};

}  // namespace vt
