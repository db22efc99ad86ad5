#pragma once
// The components that the animation system advances once a frame, after LateUpdate. They
// join the list when enabled in an active object and leave it when disabled.

namespace vt {

class Animated {
 public:
  /// Seconds of this frame: scaled (0 while paused) and unscaled (real, clamped like the
  /// scaled clock so that a long stall does not leap).
  virtual void AdvanceAnimation(float scaledDelta, float unscaledDelta) = 0;

 protected:
  ~Animated() = default;
  void JoinAnimationList();
  void LeaveAnimationList();

 private:
  friend class AnimationList;
  int listIndex_ = -1;
};

/// Every live animated component, in the order they joined.
class AnimationList {
 public:
  static void AdvanceAll(float scaledDelta, float unscaledDelta);
  static int Count();
};

}  // namespace vt
