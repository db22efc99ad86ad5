/*
 * Builds the built-in shapes by appending vertices and triangles to a mesh through a MeshBuilder.
 * AppendPrimitive checks the kind, turns the full size into half extents, hands them to one shape
 * function and then transforms only the vertices that call added. The shape functions work around
 * the origin and rely on the limits set there, such as positive half extents and at least three
 * segments. MakePrimitiveMesh wraps the same path for a mesh holding a single shape.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The six faces of a box with half extents `half`, each cut down to `face` on its own plane
// (equal to `half` for a plain box, smaller for a chamfered one).
void BoxFaces(MeshBuilder& b, const Vec3& half, const Vec3& face, std::uint32_t color) {
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      Vec3 n(0);
      n[axis] = static_cast<float>(sign);
      // The other two axes in cyclic order, so that u cross v points along the positive axis: axis
      // 1 gives 2 and 0.
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      Vec3 u(0), v(0);
      u[ua] = face[ua];
      v[va] = face[va];
      // The centre sits at the full half extent while u and v use the reduced one. With half 0.5
      // and bevel 0.08, the face lies at 0.5 but spans only -0.42 to 0.42, which leaves room for
      // the chamfers.
      const Vec3 c = n * half[axis];
      // The corner order is the same for both signs, so n is what tells the two opposite sides
      // apart.
      b.AddFlatQuad(c - u - v, c + u - v, c + u + v, c - u + v, n, color);
    }
  }
}

void Box(MeshBuilder& b, const Vec3& half, std::uint32_t color) { BoxFaces(b, half, half, color); }

void BevelBox(MeshBuilder& b, const Vec3& half, float bevel, std::uint32_t color) {
  const float smallest = std::min({half.x, half.y, half.z});
  // Stopping at 90% of the smallest half extent keeps every component of `in` positive: a half of
  // 0.5 allows a bevel of at most 0.45.
  bevel = std::clamp(bevel, 0.0f, smallest * 0.9f);
  if (bevel <= 1e-4f) return Box(b, half, color);
  const Vec3 in = half - Vec3(bevel);
  BoxFaces(b, half, in, color);
  // Edges: one chamfer strip for each pair of neighbouring faces.
  for (int a = 0; a < 3; ++a) {
    // Three axis pairs times four sign pairs give the twelve edges; for a = 0 the strip lies
    // between the x and y faces and runs along z.
    const int bAxis = (a + 1) % 3, along = (a + 2) % 3;
    for (int sa = -1; sa <= 1; sa += 2) {
      for (int sb = -1; sb <= 1; sb += 2) {
        Vec3 p0(0), p1(0), p2(0), p3(0);
        // p0 lies on the border of the face across a, and p1 on the border of the face across
        // bAxis, so the strip meets both without a gap.
        p0[a] = sa * half[a];
        p0[bAxis] = sb * in[bAxis];
        p1[a] = sa * in[a];
        p1[bAxis] = sb * half[bAxis];
        p2 = p1;
        p3 = p0;
        // Ending at the inset extent leaves the triangular hole that the corner pass fills.
        p0[along] = p1[along] = -in[along];
        p2[along] = p3[along] = in[along];
        Vec3 n(0);
        n[a] = static_cast<float>(sa);
        n[bAxis] = static_cast<float>(sb);
        b.AddFlatQuad(p0, p1, p2, p3, n, color);
      }
    }
  }
  // Corners: one small triangle each.
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2)
      for (int sz = -1; sz <= 1; sz += 2) {
        const Vec3 s(sx, sy, sz);
        // Each point is a corner of one inset face; with half 0.5 and bevel 0.08 the first is
        // (0.5, 0.42, 0.42).
        b.AddFlatTriangle(Vec3(s.x * half.x, s.y * in.y, s.z * in.z), Vec3(s.x * in.x, s.y * half.y, s.z * in.z),
                          Vec3(s.x * in.x, s.y * in.y, s.z * half.z), s, color);
      }
}

Vec3 Ellipse(float angle, const Vec3& half, float y) {
  return {std::cos(angle) * half.x, y, std::sin(angle) * half.z};
}
// Dividing by the extents gives the true normal of a stretched round shape, where the plain
// direction would be right only for equal extents. Half widths 1 and 0.5 turn a 45 degree
// direction into about (0.447, 0.894) in x and z.
Vec3 SmoothNormal(const Vec3& unitDir, const Vec3& half) {
  return glm::normalize(unitDir / glm::max(half, Vec3(1e-6f)));
}

void Cylinder(MeshBuilder& b, const Vec3& half, int segments, std::uint32_t color) {
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    const Vec3 n0 = SmoothNormal(d0, half), n1 = SmoothNormal(d1, half);
    const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    // Neighbouring segments repeat the vertices at their shared angle with equal normals, so the
    // side still shades smoothly and u can reach 1 at the seam instead of wrapping back to 0.
    const auto v0 = b.AddVertex(Ellipse(a0, half, -half.y), n0, {u0, 1}, color);
    const auto v1 = b.AddVertex(Ellipse(a1, half, -half.y), n1, {u1, 1}, color);
    const auto v2 = b.AddVertex(Ellipse(a1, half, half.y), n1, {u1, 0}, color);
    const auto v3 = b.AddVertex(Ellipse(a0, half, half.y), n0, {u0, 0}, color);
    // The middle direction of the segment. With two segments d0 and d1 would cancel and normalize
    // would fail, hence the minimum of three set in AppendPrimitive.
    const Vec3 out = glm::normalize(d0 + d1);
    b.AddTriangle(v0, v1, v2, out);
    b.AddTriangle(v0, v2, v3, out);
    // Caps.
    b.AddFlatTriangle(Vec3(0, half.y, 0), Ellipse(a0, half, half.y), Ellipse(a1, half, half.y), {0, 1, 0}, color);
    b.AddFlatTriangle(Vec3(0, -half.y, 0), Ellipse(a0, half, -half.y), Ellipse(a1, half, -half.y), {0, -1, 0}, color);
  }
}

// A latitude-longitude sphere stretched to `half`; with `stretch` > 0 the two hemispheres are
// pulled apart by that much and the ring of faces across the equator becomes the capsule's side.
void Sphere(MeshBuilder& b, const Vec3& half, float stretch, int segments, std::uint32_t color, Mesh& mesh) {
  // Rounded up to an even number so that one ring falls exactly on the equator: 16 segments give 8
  // rings, 10 give 6 and 3 give the minimum of 4.
  const int rings = std::max(4, segments / 2 + (segments / 2) % 2);
  // The mesh may already hold other shapes, so indices count from its present size.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * r / rings;  // 0 at the top
    const float y = std::cos(phi), ring = std::sin(phi);
    // The equator ring moves up with the top half. With 8 rings, rows 0 to 4 rise and 5 to 8 sink,
    // so the faces between rows 4 and 5 become the long side.
    const float shift = (r <= rings / 2 ? 1.0f : -1.0f) * stretch;
    // One extra column repeats the first position with u = 1, which is why a row is segments + 1
    // long in `at`.
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * s / segments;
      const Vec3 d(std::cos(theta) * ring, y, std::sin(theta) * ring);
      b.AddVertex(d * half + Vec3(0, shift, 0), SmoothNormal(d, half),
                  {static_cast<float>(s) / segments, static_cast<float>(r) / rings}, color);
    }
  }
  auto at = [&](int r, int s) { return base + static_cast<std::uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const Vec3 out = mesh.vertices[at(r, s)].normal + mesh.vertices[at(r + 1, s + 1)].normal;
      // At each pole a whole row collapses to one point, so the triangle with two corners there is
      // left out; 16 segments and 8 rings give 224 triangles.
      if (r > 0) b.AddTriangle(at(r, s), at(r, s + 1), at(r + 1, s + 1), out);
      if (r < rings - 1) b.AddTriangle(at(r, s), at(r + 1, s + 1), at(r + 1, s), out);
    }
  }
}

void Plane(MeshBuilder& b, const Vec3& half, const Vec2& cells, std::uint32_t color, Mesh& mesh) {
  // Fractions are cut off and the range is enforced: 10.9 becomes 10 and 0 becomes 1, so the
  // divisions by nx and nz below are defined.
  const int nx = std::clamp(static_cast<int>(cells.x), 1, 64), nz = std::clamp(static_cast<int>(cells.y), 1, 64);
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int z = 0; z <= nz; ++z)
    for (int x = 0; x <= nx; ++x) {
      const float u = static_cast<float>(x) / nx, v = static_cast<float>(z) / nz;
      b.AddVertex({(u - 0.5f) * 2 * half.x, 0, (v - 0.5f) * 2 * half.z}, {0, 1, 0}, {u, 1 - v}, color);
    }
  auto at = [&](int x, int z) { return base + static_cast<std::uint32_t>(z * (nx + 1) + x); };
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      b.AddTriangle(at(x, z), at(x + 1, z), at(x + 1, z + 1), {0, 1, 0});
      b.AddTriangle(at(x, z), at(x + 1, z + 1), at(x, z + 1), {0, 1, 0});
    }
}

void Wedge(MeshBuilder& b, const Vec3& h, std::uint32_t color) {
  const Vec3 p[6] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
                     {-h.x, -h.y, h.z},  {-h.x, h.y, h.z},  {h.x, h.y, h.z}};
  b.AddFlatQuad(p[0], p[1], p[2], p[3], {0, -1, 0}, color);                     // bottom
  b.AddFlatQuad(p[3], p[2], p[5], p[4], {0, 0, 1}, color);                      // back wall
  // The slope rises along (0, h.y, h.z), and (0, h.z, -h.y) is perpendicular to it, pointing up
  // and toward -z.
  b.AddFlatQuad(p[0], p[1], p[5], p[4], glm::normalize(Vec3(0, h.z, -h.y)), color);  // slope
  b.AddFlatTriangle(p[0], p[3], p[4], {-1, 0, 0}, color);
  b.AddFlatTriangle(p[1], p[2], p[5], {1, 0, 0}, color);
}

void Diamond(MeshBuilder& b, const Vec3& h, int segments, std::uint32_t color) {
  // A brilliant cut reduced to a few facets: a flat table on top, a crown, and a long pavilion
  // down to a point.
  const int sides = std::clamp(segments / 2, 6, 12);
  // For a half height of 0.5 the widest ring is at 0.15, the table at 0.5 and the tip at -0.5.
  const float girdleY = h.y * 0.3f, tableY = h.y, tip = -h.y;
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vec3 g0 = Ellipse(a0, h, girdleY), g1 = Ellipse(a1, h, girdleY);
    const Vec3 t0 = Ellipse(a0, h * 0.55f, tableY), t1 = Ellipse(a1, h * 0.55f, tableY);
    const Vec3 out = glm::normalize(Vec3(std::cos(a0) + std::cos(a1), 0, std::sin(a0) + std::sin(a1)));
    // The tilts of 0.8 up here and 0.5 down below are fixed directions, not worked out from the
    // proportions in h.
    b.AddFlatQuad(g0, g1, t1, t0, out + Vec3(0, 0.8f, 0), color);
    b.AddFlatTriangle(Vec3(0, tableY, 0), t0, t1, {0, 1, 0}, color);
    b.AddFlatTriangle(Vec3(0, tip, 0), g0, g1, out - Vec3(0, 0.5f, 0), color);
  }
}

}  // namespace

const std::vector<std::string>& PrimitiveKinds() {
  // Keep this list in step with the branches in AppendPrimitive: a name without a branch would
  // pass the check and return true with nothing added.
  static const std::vector<std::string> kinds = {"box",   "bevel_box", "cylinder", "sphere", "capsule",
                                                 "plane", "quad",      "wedge",    "diamond"};
  return kinds;
}

bool IsPrimitiveKind(std::string_view kind) {
  const auto& k = PrimitiveKinds();
  return std::find(k.begin(), k.end(), kind) != k.end();
}

bool AppendPrimitive(Mesh& mesh, std::string_view kind, const PrimitiveShape& shape, const Mat4& transform,
                     std::uint32_t color) {
  if (!IsPrimitiveKind(kind)) return false;
  const std::size_t first = mesh.vertices.size();
  MeshBuilder b(mesh);
  // A zero or negative size becomes a very thin shape, which keeps the later divisions and
  // normalizations defined.
  const Vec3 half = glm::max(shape.size, Vec3(1e-4f)) * 0.5f;
  const int segments = std::clamp(shape.segments, 3, 64);
  if (kind == "box") Box(b, half, color);
  else if (kind == "bevel_box") BevelBox(b, half, shape.bevel, color);
  else if (kind == "cylinder") Cylinder(b, half, segments, color);
  else if (kind == "sphere") Sphere(b, half, 0, segments, color, mesh);
  else if (kind == "capsule") {
    // For size (1, 2, 1) the radius is 0.5 and the stretch 0.5, two units tall in all. If the
    // height is less than twice the radius the stretch is 0, and the shape is still twice the
    // radius tall.
    const float radius = std::min(half.x, half.z);
    const Vec3 capHalf(half.x, radius, half.z);
    Sphere(b, capHalf, std::max(0.0f, half.y - radius), segments, color, mesh);
  } else if (kind == "plane") Plane(b, half, shape.cells, color, mesh);
  else if (kind == "quad")
    b.AddFlatQuad({-half.x, -half.y, 0}, {half.x, -half.y, 0}, {half.x, half.y, 0}, {-half.x, half.y, 0}, {0, 0, -1}, color);
  else if (kind == "wedge") Wedge(b, half, color);
  else if (kind == "diamond") Diamond(b, half, segments, color);

  if (transform != Mat4(1.0f)) {
    // The inverse transpose keeps normals perpendicular to their surfaces even under uneven scale;
    // it needs a transform that can be inverted.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
      MeshVertex& v = mesh.vertices[i];
      v.position = Vec3(transform * Vec4(v.position, 1));
      v.normal = glm::normalize(normalMatrix * v.normal);
    }
  }
  return true;
}

std::shared_ptr<Mesh> MakePrimitiveMesh(std::string_view kind) {
  if (!IsPrimitiveKind(kind)) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  // The same form of name that the mesh loader in RegisterRenderComponents recognises by its
  // prefix.
  mesh->name = "primitive/" + std::string(kind);
  PrimitiveShape shape;
  // The unit capsule is as tall as two of its widths.
  if (kind == "capsule") shape.size = {1, 2, 1};
  AppendPrimitive(*mesh, kind, shape, Mat4(1.0f));
  mesh->MarkChanged();
  return mesh;
}

}  // namespace vt
