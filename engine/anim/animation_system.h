#pragma once
// The engine's animation back end: after LateUpdate it advances every live Animation and
// Animator, on scaled or unscaled time as each asks. Creating it registers the animation
// components and the clip and controller loaders (assets/clips/, assets/animators/).
//
//   AnimationSystem animation;
//   engine.AddSystem(&animation);

#include "engine/scene/engine.h"

namespace vt {

class AnimationSystem : public EngineSystem {
 public:
  AnimationSystem();
  void AdvanceAnimation() override;
};

/// Makes Animation and Animator known to data loading and installs the asset loaders (the
/// content validator calls it without a system).
void RegisterAnimationComponents();

}  // namespace vt
