#pragma once
// Ends a trap with an explosion and its coin penalty; bound in the trap's data (the end of
// its animation calls DestroyMyTrap by name).

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class DestroyTrap : public Component {
  VT_COMPONENT(DestroyTrap)
 public:
  Ref<SceneObject> effectDestroy;
  Ref<SceneObject> parentTrap;

  void Reflect(FieldVisitor& v) override {
    v.Field("effectDestroy", effectDestroy);
    v.Field("parentTrap", parentTrap);
  }
  static void DeclareMethods(MethodTable<DestroyTrap>& m);

  void DestroyMyTrap();
};

}  // namespace vt
