#pragma once
// 2D affine transforms for the interface: glm 3x3 matrices acting on (x, y, 1).

#include "engine/base/math.h"
#include "engine/render/texture.h"

#include <glm/mat3x3.hpp>

#include <cmath>

namespace vt {

using Mat3 = glm::mat3;

inline Mat3 Translate2(Vec2 t) {
  Mat3 m(1.0f);
  m[2] = glm::vec3(t, 1);
  return m;
}
inline Mat3 Scale2(Vec2 s) {
  Mat3 m(1.0f);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}
/// Counter-clockwise by `degrees` in a y-up space.
inline Mat3 Rotate2(float degrees) {
  const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
  Mat3 m(1.0f);
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
  return m;
}
inline Vec2 Apply(const Mat3& m, Vec2 p) { return Vec2(m * glm::vec3(p, 1)); }

/// The screen-aligned box around a transformed rectangle.
inline Rect TransformedBounds(const Mat3& m, const Rect& r) {
  const Vec2 c[4] = {Apply(m, {r.x, r.y}), Apply(m, {r.xMax(), r.y}), Apply(m, {r.xMax(), r.yMax()}),
                     Apply(m, {r.x, r.yMax()})};
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

/// The overlap of two rectangles; width and height 0 when they do not overlap.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace vt
