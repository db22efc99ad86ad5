#pragma once
// On every collider part of an obstacle: how the runner may hit it. The runner's contact
// handling reads it; a part without one is plain ground or scenery.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <cstdint>

namespace vt {

enum class TypeBarrier : std::int32_t { normal = 0, alwaysFall = 1, neverFall = 2, slowSpeed = 3 };

/// How the runner dies when a front hit kills.
enum class TypeFalling : std::int32_t { front = 0, back = 1, backScene = 2, policeCatch = 3 };

class BarrierInformation : public Component {
  VT_COMPONENT(BarrierInformation)
 public:
  /// The side of this part can be ridden along on a hoverboard.
  bool supportSkis = false;
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;
  bool isWallLeft = false;
  bool isWallRight = false;
  /// Solid ground: never cleared away when the runner is revived.
  bool neverDestroy = false;
  /// The obstacle this part belongs to (its root's tag and position are read); set to the
  /// part's own object at start when left empty.
  Ref<SceneObject> parentBarrier;

  void Reflect(FieldVisitor& v) override {
    v.Field("supportSkis", supportSkis);
    v.Field("typeBarrier", typeBarrier);
    v.Field("typeFalling", typeFalling);
    v.Field("isWallLeft", isWallLeft);
    v.Field("isWallRight", isWallRight);
    v.Field("neverDestroy", neverDestroy);
    v.Field("parentBarrier", parentBarrier);
  }
  void Awake() override {
    if (!parentBarrier) parentBarrier = gameObject();
  }
  bool IsWall() const { return isWallLeft || isWallRight; }
};

}  // namespace vt
