/*
 * Turns rectangles and small meshes in an element's space into coloured screen vertices for the
 * draw list. UiMesh gathers triangles in fixed arrays; UiBuilder transforms the positions, works
 * out a packed colour per vertex and appends the result with the current clip. The builder's
 * transform, clip, alpha and gradient are read at each call, so they must be set before adding
 * anything.
 */
#include "engine/widgets/ui_builder.h"

#include "engine/base/log.h"
#include "engine/text/atlas_packer.h"
#include "engine/widgets/gradient.h"

namespace vt {

// Returns the new vertex's index for use in AddTriangle. The capacity of 48 keeps it well within
// 16 bits.
std::uint16_t UiMesh::AddVertex(Vec2 position, Vec2 uv) {
  VT_ASSERT(vertexCount < kMaxVertices, "UiMesh vertex capacity");
  positions[vertexCount] = position;
  uvs[vertexCount] = uv;
  return static_cast<std::uint16_t>(vertexCount++);
}

void UiMesh::AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  VT_ASSERT(indexCount + 3 <= kMaxIndices, "UiMesh index capacity");
  indices[indexCount++] = a;
  indices[indexCount++] = b;
  indices[indexCount++] = c;
}

void UiMesh::AddRect(const Rect& r, const Rect& uv) {
  // Element space is y up and textures are v down: the rectangle's top takes the uv's top.
  const auto bl = AddVertex({r.x, r.y}, {uv.x, uv.yMax()});
  const auto br = AddVertex({r.xMax(), r.y}, {uv.xMax(), uv.yMax()});
  const auto tr = AddVertex({r.xMax(), r.yMax()}, {uv.xMax(), uv.y});
  const auto tl = AddVertex({r.x, r.yMax()}, {uv.x, uv.y});
  AddTriangle(bl, br, tr);
  AddTriangle(bl, tr, tl);
}

// Half the absolute cross product per triangle, so the winding doesn't matter: (0,0), (4,0), (0,3)
// gives 12 / 2 = 6. Overlapping triangles are counted each time.
float UiMesh::Area() const {
  float area = 0;
  for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
    const Vec2 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

std::uint32_t UiBuilder::VertexColor(const Color& color, float localY) const {
  Color c = color;
  if (gradient) {
    const float span = gradientTop - gradientBottom;
    // 0 at the bottom, 1 at the top: y = 15 in a span from 10 to 30 gives 0.25. Without a span the
    // top colour is used.
    const float t = span > 0 ? Clamp01((localY - gradientBottom) / span) : 1.0f;
    const Color& lo = gradient->colorBottom;
    const Color& hi = gradient->colorTop;
    c.r *= lo.r + (hi.r - lo.r) * t;
    c.g *= lo.g + (hi.g - lo.g) * t;
    c.b *= lo.b + (hi.b - lo.b) * t;
    c.a *= lo.a + (hi.a - lo.a) * t;
  }
  c.a *= alpha;
  return PackColor(c);
}

void UiBuilder::AddMesh(const Texture* texture, const UiMesh& mesh, const Color& color) {
  if (mesh.indexCount == 0) return;
  // Noted before SolidWhite supplies a texture, because the loop below still has to know to
  // replace the mesh's own coordinates with a single white point.
  const bool solid = !texture;
  Rect white;
  if (solid) SolidWhite(texture, white);
  std::array<UiVertex, UiMesh::kMaxVertices> verts;
  std::array<std::uint32_t, UiMesh::kMaxIndices> idx;
  for (std::size_t i = 0; i < mesh.vertexCount; ++i) {
    const Vec2 uv = solid ? Vec2{white.x, white.y} : mesh.uvs[i];
    verts[i] = {Apply(toScreen, mesh.positions[i]), uv, VertexColor(color, mesh.positions[i].y)};
  }
  // The mesh's 16-bit indices are widened to the 32 bits the draw list takes.
  for (std::size_t i = 0; i < mesh.indexCount; ++i) idx[i] = mesh.indices[i];
  list.AddTriangles(texture, clip, verts.data(), mesh.vertexCount, idx.data(), mesh.indexCount);
}

void UiBuilder::AddRect(const Texture* texture, const Rect& r, Rect uv, const Color& color) {
  if (!texture) SolidWhite(texture, uv);
  // The gradient varies only with height, so two colours serve all four corners.
  const std::uint32_t bottom = VertexColor(color, r.y), top = VertexColor(color, r.yMax());
  const UiVertex verts[4] = {{Apply(toScreen, {r.x, r.y}), {uv.x, uv.yMax()}, bottom},
                             {Apply(toScreen, {r.xMax(), r.y}), {uv.xMax(), uv.yMax()}, bottom},
                             {Apply(toScreen, {r.xMax(), r.yMax()}), {uv.xMax(), uv.y}, top},
                             {Apply(toScreen, {r.x, r.yMax()}), {uv.x, uv.y}, top}};
  static constexpr std::uint32_t kIndices[6] = {0, 1, 2, 0, 2, 3};
  list.AddTriangles(texture, clip, verts, 4, kIndices, 6);
}

Rect SpriteUv(const Sprite& sprite) {
  const Texture* t = sprite.texture.get();
  // A missing or empty texture yields the full 0 to 1 range and avoids a division by zero.
  if (!t || t->width() <= 0 || t->height() <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  return {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
}

}  // namespace vt
