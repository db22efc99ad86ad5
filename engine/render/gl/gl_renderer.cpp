/*
 * Sets up the GL objects once, then turns the live scene into a picture each frame. RenderFrame
 * gathers mesh renderers into items_, fills the shadow map from the first camera that draws a full
 * scene, draws the cameras from lowest depth to highest and puts the interface on top. The passes
 * hand each other indices into items_, and items point into the mesh cache meshes_, so pruning has
 * to come before gathering and neither container may lose entries while a frame is drawn. Init has
 * to succeed before the first frame, and the context must be current throughout.
 */
#include "engine/render/gl/gl_renderer.h"

#include "engine/render/gl/shaders.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>

namespace vt {

// Returns null with the reason in `error` when Init fails. The partly built renderer is then
// destroyed, with names still 0 for whatever was not generated; GL ignores 0 in its delete calls.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string& error) {
  auto r = std::make_unique<gl::GlRenderer>(options);
  if (!r->Init(error)) return nullptr;
  return r;
}

namespace gl {

namespace {
constexpr const char* kVersion = "#version 330 core\n";
// Meshes that nobody drew for this many frames are checked for having been freed.
constexpr std::uint64_t kPruneEvery = 600;

// GLSL wants the version line before anything else, so it is prepended here and the sources must
// not carry their own. The curve code goes between it and the vertex shader, which can then call
// it.
bool BuildProgram(Program& p, const char* name, const char* vs, const char* fs, bool curved, std::string& error) {
  const std::string vsFull = std::string(kVersion) + (curved ? shaders::kCurve : "") + vs;
  const std::string fsFull = std::string(kVersion) + fs;
  return p.Build(name, vsFull.c_str(), fsFull.c_str(), error);
}

}  // namespace

// Needs the context to be current. The textures_ member deletes its own names in its destructor,
// which runs after this body, so the context must outlast that too.
GlRenderer::~GlRenderer() {
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
  }
  // The counts passed to GL are written by hand and must match these arrays when a name is added.
  GLuint buffers[] = {instanceBuffer_, quadVbo_, effectBuffer_, uiVbo_, uiIbo_};
  glDeleteBuffers(5, buffers);
  GLuint vaos[] = {emptyVao_, quadVao_, blobVao_, uiVao_};
  glDeleteVertexArrays(4, vaos);
  GLuint textures[] = {whiteTexture_, shadowTexture_};
  glDeleteTextures(2, textures);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
}

bool GlRenderer::Init(std::string& error) {
  // The version reads as ten times the major number plus the minor one, so 33 is 3.3, the lowest
  // that accepts the "330 core" line in kVersion.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version());
    return false;
  }
  // The chain stops at the first program that fails, so `error` keeps that one's message. The bool
  // says who gets the curve code: mesh, particle and blob do; shadow, sky and ui do not.
  if (!BuildProgram(meshProgram_, "mesh", shaders::kMeshVertex, shaders::kMeshFragment, true, error) ||
      !BuildProgram(shadowProgram_, "shadow", shaders::kShadowVertex, shaders::kShadowFragment, false, error) ||
      !BuildProgram(skyProgram_, "sky", shaders::kSkyVertex, shaders::kSkyFragment, false, error) ||
      !BuildProgram(particleProgram_, "particle", shaders::kParticleVertex, shaders::kParticleFragment, true, error) ||
      !BuildProgram(blobProgram_, "blob", shaders::kBlobVertex, shaders::kBlobFragment, true, error) ||
      !BuildProgram(uiProgram_, "ui", shaders::kUiVertex, shaders::kUiFragment, false, error))
    return false;

  glGenBuffers(1, &instanceBuffer_);
  // A core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes; this one has none enabled.
  glGenVertexArrays(1, &emptyVao_);

  // Bound by DrawBatches for items without a texture. The four bytes are equal, so byte order does
  // not matter.
  const std::uint32_t white = 0xFFFFFFFFu;
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  // GL's default minifying filter expects mipmaps; with a single level the texture would be
  // incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // A size of 0 means no shadows: nothing is created here, and RenderFrame tests the same option
  // before the shadow pass.
  if (options_.shadowMapSize > 0) {
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options_.shadowMapSize, options_.shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns whether the reference depth is at most the
    // stored one, not the depth itself, and the linear filter can blend neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, and in GL 3.3 the framebuffer counts as incomplete while a
    // draw or read buffer still names one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // A failure here costs the shadows but not the renderer: the size becomes 0 and Init carries
    // on.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) options_.shadowMapSize = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // A unit quad (two triangles) for particles and blob shadows, with per-instance data.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glGenBuffers(1, &effectBuffer_);
  // Both arrays share the corner buffer as attribute 0, stepped per vertex. Attributes 1 and 2
  // step once per instance; they are enabled without a pointer, so one has to be set before
  // drawing.
  for (GLuint* vao : {&quadVao_, &blobVao_}) {
    glGenVertexArrays(1, vao);
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(1, 1);
    glVertexAttribDivisor(2, 1);
  }

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // The index buffer binding is stored in the vertex array, so uiVao_ must be bound at this point.
  // The vertex buffer is instead captured by each glVertexAttribPointer call.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised: the shader sees colour bytes 0 to 255 as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  // Room reserved up front so that frames within these sizes do not allocate; larger ones still
  // grow the lists.
  items_.reserve(4096);
  opaque_.reserve(4096);
  transparent_.reserve(1024);
  casters_.reserve(4096);
  instances_.reserve(4096);
  cameras_.reserve(16);
  effectData_.reserve(8192);
  systemOrder_.reserve(64);
  uiLists_.reserve(32);
  return true;
}

// Replaces the contents of a buffer that is rewritten often, and leaves it bound to `target`.
// `capacity` belongs to that one buffer and never shrinks. From 0, an upload of 100,000 bytes
// allocates 150,000, and a later one of 120,000 fits; 10,000 bytes would allocate the minimum of
// 65,536.
void GlRenderer::UploadStream(GLuint buffer, GLenum target, const void* data, std::size_t bytes,
                              std::size_t& capacity) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    // Grows by half again so that a scene that keeps growing reallocates rarely.
    capacity = std::max<std::size_t>(bytes + bytes / 2, 64 * 1024);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphans last frame's storage so that the driver need not wait for draws still using it.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Returns the GPU copy, uploading it if it is new, changed or owned by another mesh. The pointer
// stays good while other meshes are added, since unordered_map does not move its elements; erasing
// the entry in PruneMeshes ends it. `mesh` must not be null.
GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& gpu = meshes_[mesh.get()];
  // A freed mesh whose address was reused reads as a different owner.
  const bool sameOwner = !gpu.owner.expired() && gpu.owner.lock() == mesh;
  // Versions are compared for equality, so any change uploads the whole mesh again. A new owner at
  // a known address keeps the GL names and replaces their contents.
  if (gpu.vao != 0 && sameOwner && gpu.version == mesh->version) return &gpu;
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    // Attributes 4 to 8 are the five vectors of InstanceData, advancing once per instance. Their
    // pointers depend on where a batch starts, so SetInstanceAttributes sets them for each draw.
    for (int i = 4; i < 9; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribDivisor(i, 1);
    }
  } else {
    // Binding the vertex array brings back its index buffer but not GL_ARRAY_BUFFER, which has to
    // be bound by hand before the upload below.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
  gpu.version = mesh->version;
  gpu.owner = mesh;
  return &gpu;
}

// Drops the GPU copies of meshes that no longer exist. Last frame's items may still point at
// erased entries, so GatherItems must rebuild the list before it is read again.
void GlRenderer::PruneMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::UploadRegisteredMeshes() {
  const auto& all = Assets<Mesh>::All();
  // Only the count is compared. A mesh replaced while the count stays the same is left to
  // GatherItems, which uploads whatever it lists.
  if (all.size() == registeredMeshes_) return;
  registeredMeshes_ = all.size();
  for (const auto& [name, mesh] : all)
    if (mesh && !mesh->indices.empty()) MeshFor(mesh);
}

// Builds one list for all cameras of the frame. Layers and visibility differ per camera and are
// left to DrawCamera.
void GlRenderer::GatherItems() {
  items_.clear();
  for (MeshRenderer* r : MeshRenderer::AllLive()) {
    const std::shared_ptr<Mesh>& mesh = r->mesh.shared();
    if (!mesh || mesh->indices.empty()) continue;
    DrawItem item;
    item.mesh = MeshFor(mesh);
    item.texture = r->texture.get();
    const Mat4& m = r->transform().localToWorld();
    // Three rows are enough, because the last row of an affine matrix is 0, 0, 0, 1.
    item.instance.row0 = glm::row(m, 0);
    item.instance.row1 = glm::row(m, 1);
    item.instance.row2 = glm::row(m, 2);
    // The two alphas multiply: 0.5 on the renderer and 0.8 in the colour give 0.4, which makes the
    // item transparent and keeps it out of the shadow map.
    const float alpha = std::clamp(r->alpha, 0.0f, 1.0f) * r->color.a;
    item.instance.color = {r->color.r, r->color.g, r->color.b, alpha};
    item.instance.emissive = {r->emissive.r, r->emissive.g, r->emissive.b, std::clamp(r->glint, 0.0f, 1.0f)};
    item.center = Vec3(m * Vec4(mesh->boundsCenter(), 1));
    // The longest scaled axis keeps the sphere around an unevenly scaled mesh: radius 2 under
    // scale (1, 3, 2) becomes 6.
    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    item.radius = mesh->boundsRadius() * scale;
    item.layer = r->gameObject()->layer();
    item.triangles = static_cast<int>(mesh->triangleCount());
    // The margin below 1 keeps rounding from sending a solid mesh to the sorted, blended pass.
    item.transparent = alpha < 0.999f;
    item.castShadow = r->castShadow && !item.transparent;
    items_.push_back(item);
  }
}

void GlRenderer::SetupView(const Camera& camera, float aspect, FrameView& out) const {
  out.camera = &camera;
  out.aspect = aspect;
  out.view = camera.ViewMatrix();
  out.proj = camera.ProjectionMatrix(aspect);
  out.viewProj = out.proj * out.view;
  const Transform& t = camera.transform();
  out.position = t.position();
  out.forward = t.forward();
  out.right = t.right();
  out.up = t.up();
  // Frustum planes from the combined matrix (each row combination gives one plane).
  const Mat4& m = out.viewProj;
  const Vec4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
  // A point is inside when its clip x lies between -w and w, so w + x and w - x must both be at
  // least 0. Those sums are row 3 plus or minus row 0, and y and z follow the same way. The
  // normals therefore point inwards.
  out.planes[0] = r3 + r0;
  out.planes[1] = r3 - r0;
  out.planes[2] = r3 + r1;
  out.planes[3] = r3 - r1;
  out.planes[4] = r3 + r2;
  out.planes[5] = r3 - r2;
  // With unit normals the plane equation gives a distance in world units, which SphereVisible can
  // compare with a radius. The floor avoids dividing by zero.
  for (Vec4& p : out.planes) p /= std::max(glm::length(Vec3(p)), 1e-6f);
}

bool GlRenderer::SphereVisible(const FrameView& view, const Vec3& center, float radius) const {
  // Tested where the curve puts it, with the radius grown by the bend across the sphere.
  const CurveParams& curve = RenderSettings::curve;
  Vec3 c = center;
  float r = radius;
  if (!curve.flat()) {
    // The bend depends on the distance along world z, not along the view direction.
    const float d = center.z - view.position.z;
    c += curve.OffsetAt(d);
    r += glm::length(curve.OffsetAt(d + radius) - curve.OffsetAt(d - radius));
  }
  // Rejected only when wholly behind one plane: with radius 2, a centre 1.5 behind stays and one
  // 2.5 behind goes. A sphere near a corner may pass without being visible, which costs a draw but
  // loses nothing.
  for (const Vec4& p : view.planes)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

// Times add up, so with several cameras a pass holds the sum over them. The clock's period turns
// ticks into milliseconds: at one nanosecond per tick, 2,000,000 ticks add 2.
void GlRenderer::Mark(double& into) {
  if (!options_.profilePasses) return;
  glFinish();
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  into += static_cast<double>(now - markTicks_) * 1e3 * std::chrono::steady_clock::period::num /
          std::chrono::steady_clock::period::den;
  markTicks_ = now;
}

void GlRenderer::RenderFrame(int width, int height) {
  stats_ = {};
  double unused = 0;
  // Only restarts the clock, so time spent between frames is charged to no pass. Pruning and
  // gathering count towards the first pass marked after them.
  Mark(unused);
  ++frame_;
  if (frame_ % kPruneEvery == 0) PruneMeshes();
  UploadRegisteredMeshes();
  width = std::max(width, 1);
  height = std::max(height, 1);

  // glClear obeys the scissor test and the write masks, so both are reset first or parts of the
  // window could keep old pixels.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  cameras_.clear();
  for (Camera* c : Camera::AllLive()) cameras_.push_back(c);
  // Few cameras: an insertion sort, stable (equal depths keep their order) and without the
  // scratch buffer std::stable_sort would allocate every frame.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);

  GatherItems();

  // The sun's shadow map follows the first camera that draws a full scene.
  shadowsOn_ = false;
  const Light* light = Light::Main();
  if (light && light->shadows && options_.shadowMapSize > 0) {
    for (const Camera* c : cameras_) {
      if (c->clearFlags != CameraClear::kSky && c->clearFlags != CameraClear::kColor) continue;
      // A camera without a whole pixel is passed over, which also keeps a zero height out of the
      // aspect ratio.
      const Rect r = c->PixelRect(width, height);
      if (r.width < 1 || r.height < 1) continue;
      FrameView view;
      SetupView(*c, r.width / r.height, view);
      RenderShadowMap(view);
      Mark(stats_.shadowMs);
      // One map serves the whole frame; later cameras sample it through the same shadowMatrix_.
      break;
    }
  }

  for (const Camera* c : cameras_) DrawCamera(*c, width, height);
  DrawInterface(width, height);
  Mark(stats_.interfaceMs);
  glBindVertexArray(0);
}

void GlRenderer::DrawCamera(const Camera& camera, int width, int height) {
  const Rect r = camera.PixelRect(width, height);
  if (r.width < 1 || r.height < 1) return;
  ++stats_.cameras;
  const GLint x = static_cast<GLint>(r.x), w = static_cast<GLint>(r.width), h = static_cast<GLint>(r.height);
  // GL counts rows from the bottom, the camera's rectangle from the top: in a window 1080 high, a
  // rectangle at y 0 with height 270 starts at GL row 810.
  const GLint y = height - static_cast<GLint>(r.y) - h;
  glViewport(x, y, w, h);
  // The viewport does not limit glClear, but the scissor does, so a camera clears nothing outside
  // its own rectangle.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);

  FrameView view;
  SetupView(camera, r.width / r.height, view);

  const SkyMaterial* sky = nullptr;
  // An enabled skybox on the camera wins over the one in RenderSettings. With neither, the
  // background colour stays.
  if (camera.clearFlags == CameraClear::kSky) {
    if (const Skybox* box = camera.GetComponent<Skybox>(); box && box->enabled() && box->material)
      sky = box->material.get();
    else if (RenderSettings::skybox)
      sky = RenderSettings::skybox.get();
  }
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClear::kSky:
    case CameraClear::kColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the colours drawn so far and drops their depth, so this camera's meshes lie over
    // earlier ones however far away they are.
    case CameraClear::kDepth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::kNothing:
      break;
  }
  if (sky) DrawSky(view, *sky);
  Mark(stats_.skyMs);

  // Set again for each camera, since the shadow pass turns culling off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Front faces wind clockwise, the reverse of GL's default.
  glFrontFace(GL_CW);

  opaque_.clear();
  transparent_.clear();
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    DrawItem& item = items_[i];
    if (!camera.cullingMask.Contains(item.layer)) continue;
    if (!SphereVisible(view, item.center, item.radius)) continue;
    // Measured along the view direction, so it can be negative for a sphere reaching behind the
    // camera. The next camera overwrites it, so the sorts must run within this call.
    item.sortDistance = glm::dot(item.center - view.position, view.forward);
    if (item.transparent) {
      transparent_.push_back(i);
    } else {
      opaque_.push_back(i);
    }
  }
  // Opaque meshes go first: they fill the depth buffer that the blended passes are then tested
  // against.
  DrawOpaque(view);
  Mark(stats_.opaqueMs);
  DrawBlobShadows(view);
  DrawTransparent(view);
  DrawParticles(view);
  Mark(stats_.blendedMs);
  glDisable(GL_SCISSOR_TEST);
}

// glUniform writes to the program in use, so `p` must already be bound. The same holds for
// SetFogUniforms.
void GlRenderer::SetCurveUniforms(const Program& p, const FrameView& view) const {
  const CurveParams& c = RenderSettings::curve;
  glUniform3fv(p.Uniform("uCamPos"), 1, &view.position.x);
  glUniform4f(p.Uniform("uCurve"), c.bendX, c.bendY, c.biasX, c.biasY);
}

void GlRenderer::SetFogUniforms(const Program& p) const {
  const Color& f = RenderSettings::fogColor;
  glUniform3f(p.Uniform("uFogColor"), f.r, f.g, f.b);
  glUniform3f(p.Uniform("uFog"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
              RenderSettings::fog ? 1.0f : 0.0f);
}

// Fills `rgba` with tightly packed rows, the top one first.
void GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's row 0 is the bottom one.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Swaps rows from both ends towards the middle: with height 5, 0 with 4 and 1 with 3, while row
  // 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + stride * y;
    std::swap_ranges(a, a + stride, rgba.data() + stride * (height - 1 - y));
  }
  // The framebuffer's alpha is whatever blending left there; a picture is opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace gl
}  // namespace vt
