#pragma once
// Engine time. Frame time is clamped to maximumDeltaTime before it is scaled; unscaled time is
// the real frame time. At time scale 0 nothing scaled moves: no physics steps, no timed calls,
// no scaled waits, while Update still runs with deltaTime 0.

namespace vt {

struct Time {
  static inline float deltaTime = 0;          // scaled seconds of this frame (fixedDeltaTime inside FixedUpdate)
  static inline float unscaledDeltaTime = 0;  // real seconds of this frame
  static inline double time = 0;              // scaled seconds since start (the fixed clock inside FixedUpdate)
  static inline double unscaledTime = 0;
  static inline double fixedTime = 0;         // scaled seconds of the physics steps run so far
  static inline float fixedDeltaTime = 0.02f;
  static inline float timeScale = 1;
  static inline float maximumDeltaTime = 0.25f;
  static inline long long frameCount = 0;
  static inline long long fixedStepCount = 0;
  static inline bool inFixedStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    time = unscaledTime = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    maximumDeltaTime = 0.25f;
    frameCount = fixedStepCount = 0;
    inFixedStep = false;
  }
};

}  // namespace vt
