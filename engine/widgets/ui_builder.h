#pragma once
// What a graphic draws with: its element's placement (space, rectangle, clip, group alpha)
// and helpers that turn triangles in the element's space into the canvas's draw list in
// screen pixels, applying the colour, the group's alpha and a gradient on the object.

#include "engine/render/ui_draw_list.h"
#include "engine/widgets/ui_math.h"

#include <array>
#include <cstdint>

namespace vt {

class Gradient;

/// A few triangles in an element's space with texture coordinates (v down, as textures are).
struct UiMesh {
  static constexpr std::size_t kMaxVertices = 48;
  static constexpr std::size_t kMaxIndices = 144;
  std::array<Vec2, kMaxVertices> positions;
  std::array<Vec2, kMaxVertices> uvs;
  std::array<std::uint16_t, kMaxIndices> indices;
  std::size_t vertexCount = 0;
  std::size_t indexCount = 0;

  void Clear() { vertexCount = indexCount = 0; }
  std::uint16_t AddVertex(Vec2 position, Vec2 uv);
  void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
  /// A rectangle; its uv rectangle maps top-left to top-left.
  void AddRect(const Rect& r, const Rect& uv);
  /// Area of the triangles (for tests and fill checks).
  float Area() const;
};

struct UiBuilder {
  explicit UiBuilder(UiDrawList& out) : list(out) {}
  UiDrawList& list;
  Mat3 toScreen{1.0f};
  Rect rect;         // the element's rectangle in its space
  Rect clip;         // screen pixels; width 0 for none
  float alpha = 1;   // from canvas groups
  float scale = 1;   // screen pixels per canvas unit
  const Gradient* gradient = nullptr;
  /// The vertical span the gradient covers, in the element's space.
  float gradientBottom = 0, gradientTop = 0;

  /// Triangles of a mesh in one colour (times gradient and alpha). A null texture draws the
  /// colour alone (from the interface atlas's white block, so it batches with the rest).
  void AddMesh(const Texture* texture, const UiMesh& mesh, const Color& color);
  /// One rectangle of the element's space.
  void AddRect(const Texture* texture, const Rect& r, Rect uv, const Color& color);

 private:
  std::uint32_t VertexColor(const Color& color, float localY) const;
};

/// A sprite's rectangle as texture coordinates.
Rect SpriteUv(const class Sprite& sprite);

}  // namespace vt
