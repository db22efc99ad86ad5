// The interface over the 3D view: every registered source's draw lists in ascending order,
// straight alpha, clipped by scissor rectangles.

#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>

namespace vt::gl {

// Gathers the lists afresh on each call, sorts them, then streams each list's vertices and indices
// into one shared pair of buffers before drawing its commands. Returns before touching GL state
// when there is nothing to draw.
void GlRenderer::DrawInterface(int width, int height) {
  uiLists_.clear();
  for (UiDrawSource* source : UiDrawSources()) source->CollectDrawLists(width, height, uiLists_);
  std::erase(uiLists_, nullptr);
  if (uiLists_.empty()) return;
  // Stable (equal orders keep the sources' order) and allocation-free for a handful of lists.
  for (std::size_t i = 1; i < uiLists_.size(); ++i)
    for (std::size_t j = i; j > 0 && uiLists_[j]->order < uiLists_[j - 1]->order; --j)
      std::swap(uiLists_[j], uiLists_[j - 1]);

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Program& p = uiProgram_;
  glUseProgram(p.id());
  glUniform2f(p.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(p.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  // Must precede the uploads, because the index buffer binding belongs to the bound vertex array.
  glBindVertexArray(uiVao_);

  for (const UiDrawList* list : uiLists_) {
    if ( list->commands.empty() || list->vertices.empty()) continue;
    UploadStream(uiVbo_, GL_ARRAY_BUFFER, list->vertices.data(), list->vertices.size() * sizeof(UiVertex),
                 uiVboCapacity_);
    UploadStream(uiIbo_, GL_ELEMENT_ARRAY_BUFFER, list->indices.data(), list->indices.size() * sizeof(std::uint32_t),
                 uiIboCapacity_);
    for (const UiDrawCommand& cmd : list->commands) {
      // A command reaching past the index list is skipped whole, not shortened.
      if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > list->indices.size()) continue;
      if (cmd.clip.width > 0) {
        // Clip rectangles are top-left based; GL's scissor counts from the bottom.
        const int x0 = static_cast<int>(std::floor(cmd.clip.x));
        // Rounding outwards keeps partly covered pixels: 10.5 to 20.2 becomes 10 to 21.
        const int y0 = static_cast<int>(std::floor(cmd.clip.y));
        const int x1 = static_cast<int>(std::ceil(cmd.clip.xMax()));
        const int y1 = static_cast<int>(std::ceil(cmd.clip.yMax()));
        if (x1 <= x0 || y1 <= y0) continue;
        glEnable(GL_SCISSOR_TEST);
        // With height 600, rows 100 to 150 start at 450 from the bottom.
        glScissor(x0, height - y1, x1 - x0, y1 - y0);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, cmd.texture ? textures_.Upload(*cmd.texture) : whiteTexture_);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::size_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
      ++stats_.drawCalls;
    }
  }
  // The last command may have left clipping on, which would also limit later clears. Depth testing
  // and culling stay off.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace vt::gl
