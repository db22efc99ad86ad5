// The exact box tests under the queries, at their edges.

#include "engine/physics/box_math.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(BoxMath, RayAgainstABoxAtItsEdges) {
  WorldBox box;
  // The last argument is half the size: the box runs from -1 to 1 on each axis, so a ray from z -5
  // meets it after 4.
  box.Set(Vec3(0), Quat(1, 0, 0, 0), Vec3(1, 1, 1));
  struct Case {
    const char* name;
    Vec3 origin, direction;
    bool hit;
    float distance;
  };
  // Touching an edge counts as a hit, while an origin well inside the box gives none.
  const Case cases[] = {
      {"head on", {0, 0, -5}, {0, 0, 1}, true, 4},
      {"grazing an edge", {1, 1, -5}, {0, 0, 1}, true, 4},
      {"just past the edge", {1.001f, 0, -5}, {0, 0, 1}, false, 0},
      {"behind", {0, 0, 5}, {0, 0, 1}, false, 0},
      {"origin inside", {0, 0, 0}, {0, 0, 1}, false, 0},
      {"origin within the skin of a face, pointing in", {0, 0, -1.00005f}, {0, 0, 1}, true, 0},
      {"origin on a face, pointing out", {0, 0, 1}, {0, 0, 1}, false, 0},
      {"parallel to a face, outside", {0, 2, -5}, {0, 0, 1}, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RayBoxHit hit;
    ASSERT_EQ(RayBox(box, k.origin, k.direction, 100, hit), k.hit);
    if (k.hit) {
      EXPECT_NEAR(hit.distance, k.distance, 1e-4f);
    }
  }
}

TEST(BoxMath, SphereTouchesTurnedBox) {
  WorldBox box;
  box.Set(Vec3(0), glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)), Vec3(1, 1, 1));
  // The corner reaches sqrt(2) along x.
  EXPECT_TRUE(SphereTouchesBox(box, Vec3(1.9f, 0, 0), 0.5f));
  // The sphere now reaches in to 2.0 - 0.5 = 1.5, short of the corner at about 1.414; from 1.9 it
  // reached 1.4 and touched.
  EXPECT_FALSE(SphereTouchesBox(box, Vec3(2.0f, 0, 0), 0.5f));
  EXPECT_NEAR(box.max.x, std::sqrt(2.0f), 1e-5f);
}

}  // namespace
}  // namespace vt
