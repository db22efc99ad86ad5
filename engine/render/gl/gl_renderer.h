#pragma once
// The OpenGL implementation of Renderer: GPU copies of meshes, the per-frame list of what to
// draw, and the passes. Split by pass: gl_renderer.cpp (frame, meshes, cameras),
// scene_pass.cpp (batches and shadows), effects_pass.cpp (sky, particles, blob shadows),
// ui_pass.cpp (interface draw lists).

#include "engine/render/camera.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gpu_texture.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sky_material.h"
#include "engine/render/ui_draw_list.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace vt::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::uint64_t version = 0;
  std::weak_ptr<Mesh> owner;
};

/// One instance as the vertex shader reads it: the model matrix's first three rows, the
/// colour (alpha included) and the emissive colour with the glint in w.
struct InstanceData {
  Vec4 row0, row1, row2;
  Vec4 color;
  Vec4 emissive;
};

/// A renderer's state for this frame.
struct DrawItem {
  GpuMesh* mesh = nullptr;
  const Texture* texture = nullptr;
  InstanceData instance;
  Vec3 center{0};  // world bounds sphere
  float radius = 0;
  int layer = 0;
  int triangles = 0;
  bool transparent = false;
  bool castShadow = false;
  float sortDistance = 0;
};

struct FrameView {
  const Camera* camera = nullptr;
  Mat4 view{1}, proj{1}, viewProj{1};
  Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  Vec4 planes[6];
  float aspect = 1;
};

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(const RendererOptions& options) : options_(options) {}
  ~GlRenderer() override;
  bool Init(std::string& error);

  void RenderFrame(int width, int height) override;
  const RenderStats& stats() const override { return stats_; }
  void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const override;
  void Finish() const override { glFinish(); }

 private:
  GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
  void PruneMeshes();
  void GatherItems();
  /// Uploads every mesh of the registry that is not on the GPU yet, once the registry has grown,
  /// so that a piece seen for the first time late in a run costs no upload (nor allocation).
  void UploadRegisteredMeshes();
  void DrawCamera(const Camera& camera, int width, int height);
  void SetupView(const Camera& camera, float aspect, FrameView& out) const;
  bool SphereVisible(const FrameView& view, const Vec3& center, float radius) const;

  // scene_pass.cpp
  void RenderShadowMap(const FrameView& view);
  void DrawOpaque(const FrameView& view);
  void DrawTransparent(const FrameView& view);
  void DrawBatches(const std::vector<std::uint32_t>& order, const Program& program, bool shadowPass);
  void SetSceneUniforms(const FrameView& view);

  // effects_pass.cpp
  void DrawSky(const FrameView& view, const SkyMaterial& sky);
  void DrawBlobShadows(const FrameView& view);
  void DrawParticles(const FrameView& view);

  // ui_pass.cpp
  void DrawInterface(int width, int height);

  /// With profiling on: waits for the GPU and adds the time since the last mark to `into`.
  void Mark(double& into);

  void UploadStream(GLuint buffer, GLenum target, const void* data, std::size_t bytes, std::size_t& capacity);
  void SetCurveUniforms(const Program& p, const FrameView& view) const;
  void SetFogUniforms(const Program& p) const;

  RendererOptions options_;
  RenderStats stats_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::size_t registeredMeshes_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t markTicks_ = 0;

  Program meshProgram_, shadowProgram_, skyProgram_, particleProgram_, blobProgram_, uiProgram_;
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  GLuint emptyVao_ = 0;
  GLuint whiteTexture_ = 0;
  TextureUploader textures_;

  // Shadow map.
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  bool shadowsOn_ = false;
  Mat4 shadowMatrix_{1};
  float shadowStrength_ = 0;

  // Quads for particles and blob shadows.
  GLuint quadVao_ = 0, quadVbo_ = 0, effectBuffer_ = 0;
  std::size_t effectCapacity_ = 0;
  GLuint blobVao_ = 0;

  // Interface.
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  std::size_t uiVboCapacity_ = 0, uiIboCapacity_ = 0;

  // Per-frame lists, reused.
  std::vector<DrawItem> items_;
  std::vector<std::uint32_t> opaque_, transparent_, casters_;
  std::vector<InstanceData> instances_;
  std::vector<const Camera*> cameras_;
  std::vector<float> effectData_;
  std::vector<std::pair<float, std::uint32_t>> systemOrder_;
  std::vector<const UiDrawList*> uiLists_;
};

}  // namespace vt::gl
