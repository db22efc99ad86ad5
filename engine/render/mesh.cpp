/*
 * Computes mesh bounds and appends vertices and faces with consistent winding. The flat-face
 * methods derive a normal, add their own corners through AddVertex and pass the indices to
 * AddTriangle. Building leaves bounds and version alone, so the caller finishes with
 * Mesh::MarkChanged.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace vt {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  boundsMin = boundsMax = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

std::uint32_t MeshBuilder::AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv, std::uint32_t color) {
  mesh_.vertices.push_back({p, n, uv, color});
  return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

// For (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0); with outward pointing up the dot
// product is -1, so b and c are swapped.
void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
  const Vec3& pa = mesh_.vertices[a].position;
  const Vec3& pb = mesh_.vertices[b].position;
  const Vec3& pc = mesh_.vertices[c].position;
  // In a left-handed world a triangle whose cross(b - a, c - a) points at the viewer is
  // clockwise on screen, which is the front face.
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward,
                                  std::uint32_t color) {
  Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // A triangle with almost no area has no usable normal and adds nothing.
  if (len < 1e-12f) return;
  n /= len;
  if (glm::dot(n, outward) < 0) n = -n;
  const std::uint32_t ia = AddVertex(a, n, {0, 0}, color);
  const std::uint32_t ib = AddVertex(b, n, {1, 0}, color);
  const std::uint32_t ic = AddVertex(c, n, {0.5f, 1}, color);
  AddTriangle(ia, ib, ic, n);
}

// The normal comes from a, b and c only, so d should lie in their plane. The quad is split along
// a-c.
void MeshBuilder::AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward,
                              std::uint32_t color, const Vec2& uvScale) {
  Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-12f) return;
  n /= len;
  if (glm::dot(n, outward) < 0) n = -n;
  const std::uint32_t ia = AddVertex(a, n, {0, 0}, color);
  const std::uint32_t ib = AddVertex(b, n, {uvScale.x, 0}, color);
  const std::uint32_t ic = AddVertex(c, n, {uvScale.x, uvScale.y}, color);
  const std::uint32_t id = AddVertex(d, n, {0, uvScale.y}, color);
  AddTriangle(ia, ib, ic, n);
  AddTriangle(ia, ic, id, n);
}

}  // namespace vt
