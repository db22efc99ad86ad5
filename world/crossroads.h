#pragma once
// On the side walls of a junction chunk: a sideways swipe into it turns the run there.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class Crossroads : public Component {
  VT_COMPONENT(Crossroads)
 public:
  /// The junction chunk.
  Ref<SceneObject> terrainCrossroads;
  bool leftCrossroads = false;
  void Reflect(FieldVisitor& v) override {
    v.Field("terrainCrossroads", terrainCrossroads);
    v.Field("leftCrossroads", leftCrossroads);
  }
};

}  // namespace vt
