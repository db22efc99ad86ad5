#pragma once
// Triangle meshes as the CPU holds them: positions, normals, texture coordinates and vertex
// colours (multiplied with the renderer's colour). Meshes are shared resources: the built-in
// primitives are named "primitive/<kind>", authored models "<name>" from
// assets/models/<name>.json. Triangles are clockwise seen from outside (the world is
// left-handed). The renderer uploads a mesh once and again whenever `version` changes.

#include "engine/base/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

struct MeshVertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
  std::uint32_t color = 0xFFFFFFFFu;  // PackRgba
};

class Mesh {
 public:
  static constexpr const char* kAssetKind = "mesh";

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  /// Axis-aligned bounds in mesh space (RecalculateBounds keeps them current).
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};
  std::uint64_t version = 1;

  void RecalculateBounds();
  /// Call after editing vertices or indices.
  void MarkChanged() {
    RecalculateBounds();
    ++version;
  }
  std::size_t triangleCount() const { return indices.size() / 3; }
  Vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  float boundsRadius() const { return glm::length(boundsMax - boundsMin) * 0.5f; }
};

/// Appends faces to a mesh with flat or smooth normals.
class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}
  std::uint32_t AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv, std::uint32_t color = 0xFFFFFFFFu);
  /// A triangle of existing vertices, wound so that it faces `outward`.
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward);
  /// A flat triangle facing `outward`.
  void AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, std::uint32_t color = 0xFFFFFFFFu);
  /// A flat quad (corners in order around its edge) facing `outward`.
  void AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward,
                   std::uint32_t color = 0xFFFFFFFFu, const Vec2& uvScale = {1, 1});

 private:
  Mesh& mesh_;
};

}  // namespace vt
