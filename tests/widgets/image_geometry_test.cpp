// Image geometry: fills cover the fraction they show, nine-slices keep their corners.

#include "engine/widgets/image_geometry.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Checks the mesh builders for filled and sliced images, and the aspect fitting, by plain
// arithmetic on small rectangles. Each builder writes into the mesh passed last, and the tests
// compare its area, vertex positions and texture coordinates with values worked out by hand.
// Positions have y growing upwards while v runs down the texture.
TEST(ImageGeometry, RadialFillCoversItsShareFromEveryOriginBothWays) {
  const Rect square{-50, -50, 100, 100};
  const Rect uv{0, 0, 1, 1};
  struct Case {
    // Amounts beyond 1 count as full: 1.5 must cover the same area as 1.
    float amount;
    // At 0.125 the pie ends at a corner, a triangle of 50 * 50 / 2 = 1250, exactly an eighth of
    // 10000.
    float share;
  };
  // On a square the pie's area follows the angle at the edge middles and corners.
  const Case cases[] = {{0, 0}, {0.125f, 0.125f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}, {1, 1}, {1.5f, 1}};
  for (FillOrigin origin : {FillOrigin::kTop, FillOrigin::kRight, FillOrigin::kBottom, FillOrigin::kLeft})
    for (bool clockwise : {true, false})
      for (const Case& c : cases) {
        UiMesh mesh;
        BuildFilled(square, uv, FillMethod::kRadial360, origin, clockwise, c.amount, mesh);
        EXPECT_NEAR(mesh.Area(), c.share * 100 * 100, 1) << "origin " << int(origin) << " cw " << clockwise << " amount "
                                                          << c.amount;
      }
}

TEST(ImageGeometry, RadialQuarterFromTheTopClockwiseIsTheUpperRightQuarter) {
  const Rect r{0, 0, 200, 100};  // not square: the quarter is still a quarter of the area
  UiMesh mesh;
  BuildFilled(r, {0, 0, 1, 1}, FillMethod::kRadial360, FillOrigin::kTop, true, 0.25f, mesh);
  EXPECT_NEAR(mesh.Area(), 200 * 100 / 4.0f, 0.5);
  // Area alone would also accept a quarter in the wrong place, so every vertex is held to the
  // right of and above the centre (100, 50).
  for (std::size_t i = 0; i < mesh.vertexCount; ++i) {
    EXPECT_GE(mesh.positions[i].x, 100 - 1e-3) << "right half";
    EXPECT_GE(mesh.positions[i].y, 50 - 1e-3) << "upper half";
    // Texture coordinates follow position (v runs down).
    EXPECT_NEAR(mesh.uvs[i].x, mesh.positions[i].x / 200, 1e-5);
    // The centre (100, 50) maps to (0.5, 0.5) and the top right corner (200, 100) to (1, 0).
    EXPECT_NEAR(mesh.uvs[i].y, 1 - mesh.positions[i].y / 100, 1e-5);
  }
}

TEST(ImageGeometry, BarFillsGrowFromTheirOrigin) {
  const Rect r{0, 0, 200, 50};
  const Rect uv{0.5f, 0, 0.5f, 1};  // the sprite is the right half of its texture
  UiMesh left, right, up;
  BuildFilled(r, uv, FillMethod::kHorizontal, FillOrigin::kLeft, true, 0.3f, left);
  BuildFilled(r, uv, FillMethod::kHorizontal, FillOrigin::kRight, true, 0.3f, right);
  BuildFilled(r, uv, FillMethod::kVertical, FillOrigin::kBottom, true, 0.4f, up);
  EXPECT_NEAR(left.Area(), 0.3f * 200 * 50, 1e-2);
  EXPECT_NEAR(up.Area(), 0.4f * 200 * 50, 1e-2);
  float leftMax = 0, rightMin = 1e9f, upMax = 0, uMax = 0;
  for (std::size_t i = 0; i < left.vertexCount; ++i) {
    leftMax = std::max(leftMax, left.positions[i].x);
    uMax = std::max(uMax, left.uvs[i].x);
  }
  for (std::size_t i = 0; i < right.vertexCount; ++i) rightMin = std::min(rightMin, right.positions[i].x);
  for (std::size_t i = 0; i < up.vertexCount; ++i) upMax = std::max(upMax, up.positions[i].y);
  EXPECT_FLOAT_EQ(leftMax, 60);
  // The bar ends at u = 0.5 + 0.15 = 0.65. Squeezing the whole sprite into the bar would give 1
  // instead.
  EXPECT_FLOAT_EQ(uMax, 0.5f + 0.3f * 0.5f) << "the texture is cut where the bar ends";
  // The bar is 0.3 * 200 = 60 long and ends at the right edge, so it starts at 200 - 60 = 140.
  EXPECT_FLOAT_EQ(rightMin, 140);
  EXPECT_FLOAT_EQ(upMax, 20);
}

TEST(ImageGeometry, NineSliceKeepsCornersAndShrinksThemWhenTheyDoNotFit) {
  const Rect uv{0, 0, 1, 1};
  const Vec4 border{10, 20, 10, 20};
  const Vec4 uvBorder{0.1f, 0.2f, 0.1f, 0.2f};
  UiMesh mesh;
  BuildSliced({0, 0, 300, 100}, uv, border, uvBorder, true, mesh);
  // A grid of 4 x 4 vertices, stored row by row from the bottom, so the vertex at a row and column
  // has index row * 4 + column.
  ASSERT_EQ(mesh.vertexCount, 16u);
  EXPECT_EQ(mesh.indexCount, 54u);
  EXPECT_FLOAT_EQ(mesh.positions[1].x, 10);   // bottom row, second column
  EXPECT_FLOAT_EQ(mesh.positions[2].x, 290);
  EXPECT_FLOAT_EQ(mesh.positions[4].y, 20);   // second row
  EXPECT_FLOAT_EQ(mesh.positions[8].y, 80);
  EXPECT_NEAR(mesh.Area(), 300 * 100, 1e-2);
  EXPECT_FLOAT_EQ(mesh.uvs[5].x, 0.1f);
  EXPECT_FLOAT_EQ(mesh.uvs[5].y, 0.8f) << "v runs down: the bottom border is at the texture's bottom";

  UiMesh frame;
  BuildSliced({0, 0, 300, 100}, uv, border, uvBorder, false, frame);
  // The centre left out is 300 - 2 * 10 = 280 wide and 100 - 2 * 20 = 60 high.
  EXPECT_NEAR(frame.Area(), 300 * 100 - 280 * 60, 1e-2) << "without the centre only the frame is drawn";

  UiMesh small;
  BuildSliced({0, 0, 20, 20}, uv, border, uvBorder, true, small);
  EXPECT_FLOAT_EQ(small.positions[4].y, 10) << "borders of 20+20 in a 20-unit rectangle halve";
  // The side borders, 10 + 10, would just fit in 20, yet they halve too: the tighter axis sets one
  // factor for both, which keeps the corners in proportion.
  EXPECT_FLOAT_EQ(small.positions[1].x, 5);
}

TEST(ImageGeometry, FitAspectCentresTheLargestRectangleOfThatShape) {
  // The aspect is width over height. Here the height limits the square to 100, leaving (200 - 100)
  // / 2 = 50 on each side.
  const Rect r = FitAspect({0, 0, 200, 100}, 1);
  EXPECT_EQ(r, (Rect{50, 0, 100, 100}));
  // Now the width limits: 100 / 2 = 50 high, with (200 - 50) / 2 = 75 below and above.
  EXPECT_EQ(FitAspect({0, 0, 100, 200}, 2), (Rect{0, 75, 100, 50}));
}

}  // namespace
}  // namespace vt
