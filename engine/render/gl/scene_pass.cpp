// Opaque and blended mesh batches, and the sun's shadow map.

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace vt::gl {

namespace {
// GL 3.3 has no draw call that starts at a later instance, so the pointers are moved instead. An
// instance is five vectors of 16 bytes, so a run starting at instance 3 begins at byte 240. The
// mesh's vertex array must be bound first, as it stores these pointers.
void SetInstanceAttributes(GLuint buffer, std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const std::size_t base = firstInstance * sizeof(InstanceData);
  for (int i = 0; i < 5; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + sizeof(Vec4) * i));
}

// The shadow pass draws depth only, so there the texture does not split a run.
bool SameBatch(const DrawItem& a, const DrawItem& b, bool depthOnly) {
  return a.mesh == b.mesh && (depthOnly || a.texture == b.texture);
}
}  // namespace

// Uploads the instances once in the given order, then issues one instanced draw per run of equal
// neighbours. Items that match but are not adjacent do not merge: A A B A takes three draws, so
// the caller's sort decides the cost. `program` must already be in use.
void GlRenderer::DrawBatches(const std::vector<std::uint32_t>& order, const Program& program, bool shadowPass) {
  if (order.empty()) return;
  instances_.clear();
  for (std::uint32_t i : order) instances_.push_back(items_[i].instance);
  UploadStream(instanceBuffer_, GL_ARRAY_BUFFER, instances_.data(), instances_.size() * sizeof(InstanceData),
               instanceCapacity_);
  const GLint useTexture = shadowPass ? -1 : program.Uniform("uUseTexture");
  std::size_t start = 0;
  while (start < order.size()) {
    const DrawItem& first = items_[order[start]];
    std::size_t end = start + 1;
    while (end < order.size() && SameBatch(items_[order[end]], first, shadowPass)) ++end;
    glBindVertexArray(first.mesh->vao);
    SetInstanceAttributes(instanceBuffer_, start);
    if (!shadowPass) {
      // Upload binds to the active unit when it has work to do, so unit 0 is chosen first to leave
      // the shadow map on unit 1 alone.
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, first.texture ? textures_.Upload(*first.texture) : whiteTexture_);
      glUniform1i(useTexture, first.texture ? 1 : 0);
    }
    const auto count = static_cast<GLsizei>(end - start);
    glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats_.drawCalls;
    stats_.instances += count;
    stats_.triangles += first.triangles * count;
    start = end;
  }
}

// Sets what the batches of one view have in common. Without a main light the light colour is black
// and the ambient colours from RenderSettings remain.
void GlRenderer::SetSceneUniforms(const FrameView& view) {
  const Program& p = meshProgram_;
  glUseProgram(p.id());
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, &view.viewProj[0][0]);
  glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, &shadowMatrix_[0][0]);
  SetCurveUniforms(p, view);
  SetFogUniforms(p);
  const Light* light = Light::Main();
  Vec3 dir(0, -1, 0);
  Color lightColor{0, 0, 0, 1};
  Color extraAmbient{0, 0, 0, 1};
  if (light) {
    dir = light->direction();
    const float k = std::max(0.0f, light->intensity);
    lightColor = {light->color.r * k, light->color.g * k, light->color.b * k, 1};
    extraAmbient = light->ambientColor;
  }
  const Color& sky = RenderSettings::ambientSkyColor;
  const Color& ground = RenderSettings::ambientGroundColor;
  glUniform3fv(p.Uniform("uLightDir"), 1, &dir.x);
  glUniform3f(p.Uniform("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
  glUniform3f(p.Uniform("uAmbientSky"), sky.r + extraAmbient.r, sky.g + extraAmbient.g, sky.b + extraAmbient.b);
  glUniform3f(p.Uniform("uAmbientGround"), ground.r + extraAmbient.r, ground.g + extraAmbient.g,
              ground.b + extraAmbient.b);
  glUniform1i(p.Uniform("uTexture"), 0);
  glUniform1i(p.Uniform("uShadowMap"), 1);
  // The second component tells the shader whether there is a map this frame; shadowMatrix_ and
  // shadowStrength_ may be left from an earlier one.
  glUniform2f(p.Uniform("uShadow"), shadowStrength_, shadowsOn_ ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTexture_ : 0);
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawOpaque(const FrameView& view) {
  // Within a batch, nearest first: hidden fragments then fail the depth test before shading.
  std::sort(opaque_.begin(), opaque_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const DrawItem& x = items_[a];
    const DrawItem& y = items_[b];
    // Addresses have no meaning as an order; comparing them just brings equal meshes and textures
    // together for DrawBatches.
    if (x.mesh != y.mesh) return x.mesh < y.mesh;
    if (x.texture != y.texture) return x.texture < y.texture;
    if (x.sortDistance != y.sortDistance) return x.sortDistance < y.sortDistance;
    // std::sort does not keep the order of equals, so the index settles ties the same way each
    // time.
    return a < b;
  });
  SetSceneUniforms(view);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawBatches(opaque_, meshProgram_, false);
}

void GlRenderer::DrawTransparent(const FrameView& view) {
  if (transparent_.empty()) return;
  std::sort(transparent_.begin(), transparent_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const float da = items_[a].sortDistance, db = items_[b].sortDistance;
    // Farthest first, because blending needs what lies behind to be there already. Batches form
    // only where neighbours happen to match.
    if (da != db) return da > db;
    return a < b;
  });
  SetSceneUniforms(view);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up: 0.5 over an empty 0 leaves 0.5, where
  // the colour factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are tested against depth but do not write it, so one cannot hide another
  // drawn after it.
  glDepthMask(GL_FALSE);
  DrawBatches(transparent_, meshProgram_, false);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Expects a main light and a map size above 0, both of which RenderFrame checks. The result
// reaches the cameras through shadowMatrix_, shadowStrength_ and shadowsOn_.
void GlRenderer::RenderShadowMap(const FrameView& view) {
  const Light* light = Light::Main();
  const float distance = std::max(light->shadowDistance, 1.0f);
  // The covered square sits mostly ahead of the camera: a distance of 100 gives radius 55 around a
  // point 45 ahead, so from 10 behind to 100 in front.
  const float radius = distance * 0.55f;
  const Vec3 center = view.position + view.forward * (distance * 0.45f);
  const Vec3 dir = light->direction();
  // lookAt breaks down when up is parallel to the direction, so a nearly vertical light takes z
  // instead.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lightView = glm::lookAtLH(Vec3(0), dir, up);
  // Snapped to whole texels so that shadow edges do not crawl as the camera moves.
  Vec3 c = Vec3(lightView * Vec4(center, 1));
  // With radius 55 and a map of 2048, a texel is about 0.0537 wide, and a centre at 10.02 snaps
  // down to about 9.99.
  const float texel = 2 * radius / static_cast<float>(options_.shadowMapSize);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float depthRange = radius * 3;
  const Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - depthRange,
                                    c.z + depthRange);
  const Mat4 lightViewProj = proj * lightView;

  casters_.clear();
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const DrawItem& item = items_[i];
    if (!item.castShadow) continue;
    if (!view.camera->cullingMask.Contains(item.layer)) continue;
    const Vec3 p = Vec3(lightView * Vec4(item.center, 1));
    // Tests the square's sides only, not depth, so a mesh outside the view can still cast into it.
    if (std::abs(p.x - c.x) > radius + item.radius || std::abs(p.y - c.y) > radius + item.radius) continue;
    casters_.push_back(i);
  }
  std::sort(casters_.begin(), casters_.end(), [this](std::uint32_t a, std::uint32_t b) {
    if (items_[a].mesh != items_[b].mesh) return items_[a].mesh < items_[b].mesh;
    return a < b;
  });
  stats_.shadowCasters = static_cast<int>(casters_.size());

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both sides of a triangle are drawn, and the offset below pushes the stored depth away from the
  // light so that lit surfaces do not shadow themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadowProgram_.id());
  glUniformMatrix4fv(shadowProgram_.Uniform("uLightViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
  DrawBatches(casters_, shadowProgram_, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The camera passes draw into the window and do not bind a framebuffer in DrawCamera, so it has
  // to be put back here.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  shadowMatrix_ = lightViewProj;
  shadowStrength_ = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  shadowsOn_ = true;
}

}  // namespace vt::gl
