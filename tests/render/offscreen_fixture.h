#pragma once
// A fresh engine with an offscreen display per test, and pixel look-ups in the last frame.
// Without a GL context the tests fail with the reason, unless the Mesa packages that make
// one are missing from this machine (then they skip and say which).

#include "engine/render/display.h"
#include "engine/render/render_components.h"
#include "engine/render/render_settings.h"
#include "engine/scene/engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vt::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);
/// Largest channel difference.
int Distance(const Rgb& a, const Rgb& b);
Rgb ToRgb(const Color& c);

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;

  void SetUp() override;
  void TearDown() override;
  void Frames(int n);
  /// Colour at a pixel of the last drawn frame (origin top-left).
  Rgb Pixel(int x, int y) const;
  Rgb PixelAt(const Vec3& screen) const { return Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Display> display;
};

}  // namespace vt::test
