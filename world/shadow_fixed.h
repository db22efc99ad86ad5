#pragma once
// A blob shadow under a character, on whatever solid ground lies below it: a ray straight
// down from `pointRaycast` finds the surface and a clone of `fakeShadow` lies on it. The
// clone lives on the page the character is shown on (the high-score page when it is shown,
// else the main game's), or at the scene root in a scene without pages, so that it never
// leans with the character.

#include "engine/render/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class ShadowFixed : public Component {
  VT_COMPONENT(ShadowFixed)
 public:
  // After the track has moved, so that the shadow lies where the ground is drawn.
  static constexpr int kExecutionOrder = 150;
  /// World units the ray reaches below `pointRaycast`.
  static constexpr float kRayLength = 50;
  /// World units the shadow stands above the surface it lies on.
  static constexpr float kRaise = 0.2f;

  /// The shadow to clone (kept inactive); its BlobShadow, when it has one, is drawn on the surface.
  Ref<SceneObject> fakeShadow;
  /// Where the ray starts; the character itself when empty.
  Ref<SceneObject> pointRaycast;
  /// Layers the shadow lies on.
  LayerMask colliderAllow;
  /// The live shadow, made on first need.
  Ref<SceneObject> shadowShow;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<ShadowFixed>& m);
  void LateUpdate() override;
  void OnDisable() override { HideShadow(); }
  void OnDestroy() override { RemoveShadow(); }

  void RemoveShadow();
  /// Shows or hides the shadow until told otherwise (the bonus road hides it).
  void SetActiveShadow(bool value);

 private:
  /// The page the character is on is shown (always, in a scene without pages).
  static bool PageShown();
  SceneObject* MakeShadow();
  void HideShadow();

  bool activeShadow_ = true;
};

}  // namespace vt
