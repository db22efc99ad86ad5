#pragma once
// The first run's guide panel as the player sees it. The runner's guide steps pick the move to
// teach by pulsing one key ("TriPlay" on KeyLeft, KeyRight, KeyUp or KeyDown); this component
// makes that key unmistakable (the others dim) and, once the player has moved with the
// pointer (a touch screen, or the mouse used as a finger), shows the swipe arrow pointing the
// same way in place of the keys. The panel sits under the runner, never over the lanes ahead;
// what shares that place (the task pop-ups) moves up over it while it shows.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace vt {

class HudGuide : public Component {
  VT_COMPONENT(HudGuide)
 public:
  /// The opacity of the keys that are not the one to press.
  float dimmedAlpha = 0.8f;
  /// Moved up by `lift` canvas units while the guide shows.
  std::vector<Ref<SceneObject>> lifted;
  float lift = 0;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// The key now taught ("KeyLeft", ...), or null between steps.
  SceneObject* TaughtKey() const;
  /// Whether the guide shows swipes rather than keys.
  bool showsSwipes() const { return swipes_; }
  /// Shows swipes from now on (the pointer was used to move).
  void UseSwipes() { swipes_ = true; }

 private:
  void Lift(float by);
  bool swipes_ = false;
  float lifted_ = 0;
};

}  // namespace vt
