// The swipe recogniser: thresholds for the sensitivity setting on a wide screen, one move per
// touch fired as the threshold is crossed, the directions, and the double tap's window.

#include "ui/swipe_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt::test {
namespace {

constexpr Vec2 kReference{480, 800};
constexpr Vec2 kWide{1080, 1920};

TEST(SwipeInputTest, SensitivityScalesTheThresholdsOnTheScreen) {
  struct Row {
    int sensitivity;
    float reference;  // reference pixels, both ways
    float across;     // screen pixels on a 1080-pixel-wide screen
  } rows[] = {{0, 60, 135}, {50, 50, 112.5f}, {92, 42, 94.5f}, {100, 40, 90}};
  for (const Row& r : rows) {
    SCOPED_TRACE("sensitivity " + std::to_string(r.sensitivity));
    SwipeInput s;
    s.SetThresholds(50, 50, r.sensitivity);
    EXPECT_EQ(s.minSwipeDistX, r.reference);
    EXPECT_EQ(s.minSwipeDistY, r.reference);
    EXPECT_FLOAT_EQ(s.ScreenThresholds(kWide, kReference).x, r.across);
    // Exactly the threshold is not yet a swipe; a little past it is.
    const Vec2 start{300, 900};
    s.Down(start, 0);
    EXPECT_EQ(s.Stay({start.x + r.across, start.y}, kWide, kReference).direction, SwipeDirection::none);
    EXPECT_EQ(s.Stay({start.x + r.across + 0.5f, start.y}, kWide, kReference).direction, SwipeDirection::right);
  }
}

TEST(SwipeInputTest, OneMovePerTouchFiredWhenTheThresholdIsCrossed) {
  SwipeInput s;
  s.SetThresholds(50, 50, 50);
  s.Down({100, 400}, 0);
  EXPECT_EQ(s.Stay({130, 400}, kReference, kReference).direction, SwipeDirection::none);
  const SwipeMove first = s.Stay({160, 400}, kReference, kReference);
  EXPECT_EQ(first.direction, SwipeDirection::right);
  EXPECT_TRUE(first.checkMoreMove);
  EXPECT_EQ(s.oldSwipe, SwipeDirection::right);
  // However far and wherever the finger goes on, the touch has had its move.
  for (Vec2 p : {Vec2{400, 400}, Vec2{100, 100}, Vec2{-300, 400}})
    EXPECT_EQ(s.Stay(p, kReference, kReference).direction, SwipeDirection::none);
  s.Up();
  EXPECT_EQ(s.oldSwipe, SwipeDirection::none);
  EXPECT_EQ(s.Stay({0, 0}, kReference, kReference).direction, SwipeDirection::none);

  // The directions, y growing down the screen.
  struct Row {
    Vec2 to;
    SwipeDirection direction;
  } rows[] = {{{40, 405}, SwipeDirection::left},
              {{162, 390}, SwipeDirection::right},
              {{110, 340}, SwipeDirection::up},
              {{90, 460}, SwipeDirection::down},
              {{140, 440}, SwipeDirection::none}};
  for (const Row& r : rows) {
    s.Down({100, 400}, 10);
    EXPECT_EQ(s.Stay(r.to, kReference, kReference).direction, r.direction) << r.to.x << "," << r.to.y;
    s.Up();
  }
}

TEST(SwipeInputTest, TwoPressesWithinAQuarterSecondMakeADoubleTap) {
  struct Row {
    const char* what;
    std::vector<float> presses;
    std::vector<bool> doubles;
  } rows[] = {
      {"quick", {1.0f, 1.2f}, {false, true}},
      {"at the limit", {1.0f, 1.25f}, {false, true}},
      // A late second press starts no window: the third press is the first of a new pair.
      {"late, then quick", {1.0f, 1.3f, 1.4f}, {false, false, false}},
      {"late, then a quick pair", {1.0f, 1.3f, 1.4f, 1.5f}, {false, false, false, true}},
      {"a pair is used up", {1.0f, 1.1f, 1.2f}, {false, true, false}},
  };
  for (const Row& r : rows) {
    SwipeInput s;
    for (std::size_t i = 0; i < r.presses.size(); ++i) {
      EXPECT_EQ(s.Down({10, 10}, r.presses[i]), r.doubles[i]) << r.what << ", press " << i + 1;
      s.Up();
    }
  }
  // A swipe between two presses breaks the pair.
  SwipeInput s;
  s.Down({100, 400}, 1.0f);
  ASSERT_EQ(s.Stay({200, 400}, kReference, kReference).direction, SwipeDirection::right);
  s.Up();
  EXPECT_FALSE(s.Down({100, 400}, 1.1f));
}

}  // namespace
}  // namespace vt::test
