/*
 * Keeps one touch's state between calls. Down records the start and sets firstSwipe, Stay measures
 * from that start until a limit is passed, and Up clears the touch. Stay answers "none" whenever
 * firstSwipe is unset.
 */
#include "ui/swipe_input.h"

#include <cmath>

namespace vt {

const char* SwipeDirectionName(SwipeDirection direction) {
  switch (direction) {
    case SwipeDirection::left: return "left";
    case SwipeDirection::right: return "right";
    case SwipeDirection::up: return "up";
    case SwipeDirection::down: return "down";
    case SwipeDirection::none: break;
  }
  return "";
}

int SwipeInput::SensitivityOffset(int valueSensitivity) {
  // The cast keeps the fraction: 47 gives 0.6, rounded to 1, where integer division would give 0.
  return RoundToInt(static_cast<double>(kNeutralSensitivity - valueSensitivity) / 10.0 * 2.0);
}

void SwipeInput::SetThresholds(float x, float y, int valueSensitivity) {
  originSwipeDistX = x;
  originSwipeDistY = y;
  ApplySensitivity(valueSensitivity);
}

void SwipeInput::ApplySensitivity(int valueSensitivity) {
  const auto offset = static_cast<float>(SensitivityOffset(valueSensitivity));
  // Computed from the origin values, so repeated calls do not add up: 80 turns 50 into 44 each
  // time.
  minSwipeDistX = originSwipeDistX + offset;
  minSwipeDistY = originSwipeDistY + offset;
}

Vec2 SwipeInput::ScreenThresholds(Vec2 screen, Vec2 reference) const {
  return {minSwipeDistX * screen.x / reference.x, minSwipeDistY * screen.y / reference.y};
}

bool SwipeInput::Down(Vec2 position, float now) {
  bool doubleTap = false;
  pressDown += 1;
  if (pressDown <= 1) {
    oldTimeTap = now;
  } else {
    // Presses at 0.0, 0.4 and 0.5 s make no double tap, as the third begins a new count.
    doubleTap = now - oldTimeTap <= kDoubleTapTime;
    pressDown = 0;
  }
  startPos = position;
  firstSwipe = true;
  return doubleTap;
}

SwipeMove SwipeInput::Stay(Vec2 position, Vec2 screen, Vec2 reference) {
  if (!firstSwipe) return {};
  const Vec2 limit = ScreenThresholds(screen, reference);
  // Screen y grows downwards: a finger going up the screen makes dy positive.
  const float dx = position.x - startPos.x, dy = startPos.y - position.y;
  SwipeDirection direction = SwipeDirection::none;
  // Only the longer axis is tested; a tie counts as vertical.
  if (std::fabs(dx) > std::fabs(dy)) {
    if (std::fabs(dx) > limit.x) direction = dx > 0 ? SwipeDirection::right : SwipeDirection::left;
  } else if (std::fabs(dy) > limit.y) {
    direction = dy > 0 ? SwipeDirection::up : SwipeDirection::down;
  }
  if (direction == SwipeDirection::none) return {};
  const SwipeMove move{direction, oldSwipe == SwipeDirection::none};
  oldSwipe = direction;
  firstSwipe = false;
  // A swipe cancels the count, so the next press is a first one.
  pressDown = 0;
  return move;
}

void SwipeInput::Up() {
  firstSwipe = false;
  oldSwipe = SwipeDirection::none;
}

}  // namespace vt
