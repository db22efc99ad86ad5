#pragma once
// What the interface toolkit hands to the renderer each frame: triangles in screen pixels
// (origin top-left, y down) with texture coordinates and colours, cut into commands by
// texture and clip rectangle. Canvases are drawn over the 3D view in ascending `order`.

#include "engine/render/texture.h"

#include <cstdint>
#include <vector>

namespace vt {

struct UiVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;        // 0..1, v down
  std::uint32_t color;  // PackRgba, multiplied with the texture
};

struct UiDrawCommand {
  const Texture* texture = nullptr;  // null draws the vertex colour alone
  Rect clip;                         // screen pixels; width 0 means no clipping
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct UiDrawList {
  int order = 0;
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  /// Appends a quad (corners clockwise from top-left), merging into the last command when the
  /// texture and clip are the same.
  void AddQuad(const Texture* texture, const Rect& clip, const Vec2 corners[4], const Vec2 uvs[4],
               std::uint32_t color);
  /// Appends triangles sharing one texture and clip.
  void AddTriangles(const Texture* texture, const Rect& clip, const UiVertex* verts, std::size_t vertexCount,
                    const std::uint32_t* idx, std::size_t indexCount);
};

/// Anything that produces interface draw lists (the toolkit's canvases); the renderer asks
/// every registered source once per frame, after the 3D view.
class UiDrawSource {
 public:
  virtual ~UiDrawSource() = default;
  virtual void CollectDrawLists(int screenWidth, int screenHeight, std::vector<const UiDrawList*>& out) = 0;
};

void RegisterUiDrawSource(UiDrawSource* source);
void UnregisterUiDrawSource(UiDrawSource* source);
const std::vector<UiDrawSource*>& UiDrawSources();

}  // namespace vt
