#pragma once
// The run's swipe recogniser, fed by a touch surface (or the pointer): a press, the finger
// held each frame, the release. One touch makes at most one move, fired in the frame the
// finger has gone far enough, before it is lifted; two presses close together make a double
// tap. Thresholds are in reference pixels (the 480 x 800 canvas) and scale with the screen.
// Holds no heap memory: nothing is allocated per frame.

#include "engine/base/math.h"

#include <cstdint>

namespace vt {

enum class SwipeDirection : std::uint8_t { none, left, right, up, down };

/// "left", "right", "up", "down", or "" for none.
const char* SwipeDirectionName(SwipeDirection direction);

struct SwipeMove {
  SwipeDirection direction = SwipeDirection::none;
  /// The first swipe of this touch: a blocked jump or roll is queued rather than lost.
  bool checkMoreMove = false;
};

class SwipeInput {
 public:
  /// Seconds within which a second press makes a double tap.
  static constexpr float kDoubleTapTime = 0.25f;
  /// The sensitivity setting (0 to 100) that leaves the thresholds as they are.
  static constexpr int kNeutralSensitivity = 50;

  /// Pointer position at the start of the current touch, screen pixels.
  Vec2 startPos{0, 0};
  /// Thresholds in reference pixels before the sensitivity setting (the scene's values).
  float originSwipeDistX = 50, originSwipeDistY = 50;
  /// Thresholds in reference pixels after it.
  float minSwipeDistX = 50, minSwipeDistY = 50;
  /// The current touch has not made its move yet.
  bool firstSwipe = false;
  /// Presses counted towards a double tap.
  int pressDown = 0;
  /// Seconds (game time) of the first press of a possible double tap.
  float oldTimeTap = 0;
  /// The direction of the last swipe of this touch; none once the finger is lifted.
  SwipeDirection oldSwipe = SwipeDirection::none;

  /// Reference pixels added to both thresholds for a sensitivity (0 to 100; higher is more
  /// sensitive): (50 - sensitivity) / 10 * 2, rounded.
  static int SensitivityOffset(int valueSensitivity);
  /// New base thresholds (reference pixels), then the sensitivity applied to them.
  void SetThresholds(float x, float y, int valueSensitivity);
  void ApplySensitivity(int valueSensitivity);
  /// Screen pixels a swipe must go past, across and along, on a screen of `screen` pixels
  /// for a canvas of `reference` units.
  Vec2 ScreenThresholds(Vec2 screen, Vec2 reference) const;

  /// A press at `position` at game time `now`; true when it completes a double tap. A second
  /// press too late starts no new window: the count starts again from the next press.
  bool Down(Vec2 position, float now);
  /// The finger held at `position` (screen pixels, y down): the move this touch makes now, if
  /// it makes one.
  SwipeMove Stay(Vec2 position, Vec2 screen, Vec2 reference);
  /// The finger lifted, or the touch given up (a pause).
  void Up();
};

}  // namespace vt
