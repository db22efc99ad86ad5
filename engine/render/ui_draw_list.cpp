/*
 * Collects interface geometry into shared vertex and index arrays, with commands marking which run
 * of indices uses which texture and clip. A separate process-wide list holds the sources to be
 * asked for such lists; it stores plain pointers, so a source must unregister before it dies.
 */
#include "engine/render/ui_draw_list.h"

#include <algorithm>

namespace vt {

namespace {
std::vector<UiDrawSource*>& Sources() {
  static std::vector<UiDrawSource*> sources;
  return sources;
}

UiDrawCommand& CommandFor(UiDrawList& list, const Texture* texture, const Rect& clip) {
  // Only the last command may grow, which keeps the drawing order: textures A, B, A make three
  // commands.
  if (list.commands.empty() || list.commands.back().texture != texture || !(list.commands.back().clip == clip)) {
    UiDrawCommand c;
    c.texture = texture;
    c.clip = clip;
    c.firstIndex = static_cast<std::uint32_t>(list.indices.size());
    list.commands.push_back(c);
  }
  return list.commands.back();
}
}  // namespace

void UiDrawList::AddQuad(const Texture* texture, const Rect& clip, const Vec2 corners[4], const Vec2 uvs[4],
                         std::uint32_t color) {
  // This reference stays valid because only vertices and indices grow below, not commands.
  UiDrawCommand& cmd = CommandFor(*this, texture, clip);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
  // Two triangles share the diagonal 0-2; with base 8 the indices are 8, 9, 10, 8, 10, 11.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  cmd.indexCount += 6;
}

void UiDrawList::AddTriangles(const Texture* texture, const Rect& clip, const UiVertex* verts, std::size_t vertexCount,
                              const std::uint32_t* idx, std::size_t indexCount) {
  UiDrawCommand& cmd = CommandFor(*this, texture, clip);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), verts, verts + vertexCount);
  // Incoming indices count from the start of verts, so they are shifted to its place in the shared
  // array.
  for (std::size_t i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
  cmd.indexCount += static_cast<std::uint32_t>(indexCount);
}

void RegisterUiDrawSource(UiDrawSource* source) {
  auto& s = Sources();
  if (std::find(s.begin(), s.end(), source) == s.end()) s.push_back(source);
}

void UnregisterUiDrawSource(UiDrawSource* source) { std::erase(Sources(), source); }

const std::vector<UiDrawSource*>& UiDrawSources() { return Sources(); }

}  // namespace vt
