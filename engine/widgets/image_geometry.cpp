/*
 * Computes vertices and triangle indices for sliced and partly filled images, and the rectangle
 * that keeps an aspect ratio. Slicing lays a 4 by 4 grid of shared vertices. Bars and full pies
 * are one mapped quad, while a partial pie is a fan whose outer points follow the rectangle's
 * edge. Filled shapes are worked out in fractions 0..1, which Mapper turns into positions and
 * texture coordinates.
 */
#include "engine/widgets/image_geometry.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// A point of the rectangle and its texture coordinate, by fractions across and up.
struct Mapper {
  // Both are references, so a Mapper must not outlive the rectangles it was made from.
  const Rect& r;
  const Rect& uv;
  Vec2 Pos(float fx, float fy) const { return {r.x + fx * r.width, r.y + fy * r.height}; }
  // Positions grow upward but v is measured down from yMax, so fy = 0 gives uv.yMax() and fy = 1
  // gives uv.y.
  Vec2 Uv(float fx, float fy) const { return {uv.x + fx * uv.width, uv.yMax() - fy * uv.height}; }
  std::uint16_t Add(UiMesh& m, float fx, float fy) const { return m.AddVertex(Pos(fx, fy), Uv(fx, fy)); }
};

void AddPart(UiMesh& m, const Mapper& map, float fx0, float fy0, float fx1, float fy1) {
  const auto a = map.Add(m, fx0, fy0), b = map.Add(m, fx1, fy0), c = map.Add(m, fx1, fy1), d = map.Add(m, fx0, fy1);
  m.AddTriangle(a, b, c);
  m.AddTriangle(a, c, d);
}

float OriginAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::kRight: return 0;
    case FillOrigin::kTop: return 90;
    case FillOrigin::kLeft: return 180;
    case FillOrigin::kBottom: default: return 270;
  }
}

// Where a ray from the centre at `degrees` leaves the square [-1, 1]^2, as fractions 0..1.
Vec2 EdgePoint(float degrees) {
  const float r = glm::radians(degrees);
  const Vec2 d{std::cos(r), std::sin(r)};
  // Dividing by the larger component pushes the point out to the square's edge: 45 degrees gives
  // (1, 1), the corner, and 90 degrees gives (0, 1), which becomes the fraction (0.5, 1).
  const Vec2 p = d / std::max(std::abs(d.x), std::abs(d.y));
  return (p + Vec2(1)) * 0.5f;
}

}  // namespace

void BuildSliced(const Rect& r, const Rect& uv, Vec4 border, Vec4 uvBorder, bool fillCenter, UiMesh& out) {
  // Borders that do not fit shrink together, keeping their proportions.
  const float sx = border.x + border.z > r.width && border.x + border.z > 0 ? r.width / (border.x + border.z) : 1;
  const float sy = border.y + border.w > r.height && border.y + border.w > 0 ? r.height / (border.y + border.w) : 1;
  // One factor serves both axes: borders of 30 + 30 in a width of 40 shrink by 2/3, top and bottom
  // included. uvBorder is left alone, so a shrunken corner still shows its whole part of the
  // texture.
  const float s = std::min(sx, sy);
  border *= s;
  const float xs[4] = {r.x, r.x + border.x, r.xMax() - border.z, r.xMax()};
  const float ys[4] = {r.y, r.y + border.y, r.yMax() - border.w, r.yMax()};
  const float us[4] = {uv.x, uv.x + uvBorder.x, uv.xMax() - uvBorder.z, uv.xMax()};
  const float vs[4] = {uv.yMax(), uv.yMax() - uvBorder.y, uv.y + uvBorder.w, uv.y};
  std::uint16_t v[4][4];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) v[j][i] = out.AddVertex({xs[i], ys[j]}, {us[i], vs[j]});
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Only the two triangles are left out; the four vertices are also corners of the
      // neighbouring cells.
      if (i == 1 && j == 1 && !fillCenter) continue;
      out.AddTriangle(v[j][i], v[j][i + 1], v[j + 1][i + 1]);
      out.AddTriangle(v[j][i], v[j + 1][i + 1], v[j + 1][i]);
    }
}

void BuildFilled(const Rect& r, const Rect& uv, FillMethod method, FillOrigin origin, bool clockwise, float amount,
                 UiMesh& out) {
  amount = Clamp01(amount);
  if (amount <= 0) return;
  const Mapper map{r, uv};
  if (method == FillMethod::kHorizontal) {
    if (origin == FillOrigin::kRight) AddPart(out, map, 1 - amount, 0, 1, 1);
    else AddPart(out, map, 0, 0, amount, 1);
    return;
  }
  if (method == FillMethod::kVertical) {
    if (origin == FillOrigin::kTop) AddPart(out, map, 0, 1 - amount, 1, 1);
    else AddPart(out, map, 0, 0, 1, amount);
    return;
  }
  if (amount >= 1) {
    AddPart(out, map, 0, 0, 1, 1);
    return;
  }
  // A fan around the centre: the start edge point, the corners passed, the end edge point.
  const float start = OriginAngle(origin);
  const float sweep = amount * 360.0f;
  const float dir = clockwise ? -1.0f : 1.0f;
  // Corners passed, in the order the sweep meets them.
  float corners[4];
  int cornerCount = 0;
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Degrees from the start to this corner along the sweep. fmod keeps the sign of its argument,
    // so 720 is added to make it positive. From the top (90) clockwise, corner 45 is 45 along and
    // corner 315 is 135 along; an amount of 0.5 sweeps 180 and passes both.
    const float along = std::fmod((corner - start) * dir + 720.0f, 360.0f);
    if (!(along > 0 && along < sweep)) continue;
    int i = cornerCount++;
    // Insertion keeps the corners sorted by distance along the sweep; out of order, the fan's
    // triangles would overlap.
    for (; i > 0 && corners[i - 1] > along; --i) corners[i] = corners[i - 1];
    corners[i] = along;
  }
  const auto center = map.Add(out, 0.5f, 0.5f);
  const auto at = [&](float along) {
    const Vec2 f = EdgePoint(start + dir * along);
    return map.Add(out, f.x, f.y);
  };
  auto previous = at(0);
  for (int i = 0; i <= cornerCount; ++i) {
    // The round after the last corner closes the fan at the sweep's end, giving one triangle more
    // than there are corners passed.
    const auto next = at(i < cornerCount ? corners[i] : sweep);
    out.AddTriangle(center, previous, next);
    previous = next;
  }
}

Rect FitAspect(const Rect& r, float aspect) {
  if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  // Full width is tried first. In 100 x 100, aspect 2 gives 100 x 50; aspect 0.5 would need a
  // height of 200, so the height is capped and the result is 50 x 100.
  float w = r.width, h = r.width / aspect;
  if (h > r.height) {
    h = r.height;
    w = h * aspect;
  }
  return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

}  // namespace vt
