#pragma once
// The OpenGL 3.3 renderer. Made by the display once a GL context is current; each frame it
// draws every live camera in ascending depth (sky or clear, opaque batches, blob shadows,
// blended objects farthest first, particles), then the interface draw lists of every
// registered UiDrawSource in ascending order, in screen pixels.
//
// Batching: renderers that share a mesh and a texture become one instanced draw per camera
// (per pass), whatever their colours, so hundreds of coins cost one call. Blended objects are
// sorted back to front and merged only where neighbours in that order share mesh and texture.
// Interface colours are straight (not premultiplied) alpha.

#include "engine/render/texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vt {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int triangles = 0;
  int cameras = 0;
  int shadowCasters = 0;
  /// With RendererOptions::profilePasses: milliseconds until each pass had finished on the
  /// GPU (summed over cameras). Zero otherwise.
  double shadowMs = 0, skyMs = 0, opaqueMs = 0, blendedMs = 0, interfaceMs = 0;
};

struct RendererOptions {
  /// Width and height of the sun's shadow map in texels (0 turns shadows off).
  int shadowMapSize = 1024;
  /// Waits for the GPU after every pass to time it (benchmarks only: it stalls the pipeline).
  bool profilePasses = false;
};

class Renderer {
 public:
  /// Needs a current OpenGL 3.3 core context; null with the reason in `error` otherwise.
  static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string& error);
  virtual ~Renderer() = default;

  /// Draws one frame into the current framebuffer of `width` x `height` pixels.
  virtual void RenderFrame(int width, int height) = 0;
  /// Counts of the last frame.
  virtual const RenderStats& stats() const = 0;
  /// The framebuffer as RGBA8, row 0 at the top.
  virtual void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const = 0;
  /// Waits until the GPU has finished everything issued (benchmarks).
  virtual void Finish() const = 0;
};

}  // namespace vt
