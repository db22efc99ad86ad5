// The sky behind everything, blob shadows on the ground and camera-facing particles.

#include "engine/render/blob_shadow.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>

namespace vt::gl {

namespace {
// Drops alpha; the three floats lie side by side, so glUniform3fv can read them from the address
// of x.
Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
}  // namespace

// Draws three vertices that have no vertex data of their own. Only the camera's rotation is
// passed, not its position, so moving the camera does not shift the sky. Depth writes are switched
// back on at the end; the depth test, blending and culling stay off, so whatever draws next must
// set those it needs.
void GlRenderer::DrawSky(const FrameView& view, const SkyMaterial& sky) {
  const Program& p = skyProgram_;
  glUseProgram(p.id());
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  const glm::mat3 rotation = glm::mat3_cast(view.camera->transform().rotation());
  // The clamp matches Camera::ProjectionMatrix, so sky and scene share one field of view. 60
  // degrees gives tanY 0.577, and an aspect of 0.5 makes the horizontal value 0.289.
  const float tanY = std::tan(glm::radians(std::clamp(view.camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
  glUniformMatrix3fv(p.Uniform("uCamRotation"), 1, GL_FALSE, &rotation[0][0]);
  glUniform2f(p.Uniform("uTanHalf"), tanY * view.aspect, tanY);
  const Vec3 zenith = Rgb(sky.zenithColor), horizon = Rgb(sky.horizonColor), ground = Rgb(sky.groundColor);
  const Vec3 sun = Rgb(sky.sunColor), cloud = Rgb(sky.cloudColor);
  glUniform3fv(p.Uniform("uZenith"), 1, &zenith.x);
  glUniform3fv(p.Uniform("uHorizon"), 1, &horizon.x);
  glUniform3fv(p.Uniform("uGround"), 1, &ground.x);
  glUniform3fv(p.Uniform("uSunColor"), 1, &sun.x);
  glUniform3fv(p.Uniform("uCloudColor"), 1, &cloud.x);
  const float yaw = glm::radians(sky.sunYaw + sky.rotation), pitch = glm::radians(sky.sunHeight);
  // A unit vector: yaw 0 with height 0 points along +z, and height 90 straight up. sky.rotation is
  // part of the yaw, so turning the sky turns the sun too.
  const Vec3 sunDir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
  glUniform3fv(p.Uniform("uSunDir"), 1, &sunDir.x);
  glUniform2f(p.Uniform("uSun"), std::max(sky.sunSize, 0.1f), std::max(sky.sunGlow, 0.1f));
  glUniform1f(p.Uniform("uCloudAmount"), std::clamp(sky.cloudAmount, 0.0f, 1.0f));
  glUniform1f(p.Uniform("uSharpness"), sky.horizonSharpness);
  glUniform1f(p.Uniform("uRotation"), glm::radians(sky.rotation));
  // The core profile refuses to draw without a vertex array bound, even when no attributes are
  // used.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawBlobShadows(const FrameView& view) {
  effectData_.clear();
  int count = 0;
  for (const BlobShadow* b : BlobShadow::AllLive()) {
    if (!view.camera->cullingMask.Contains(b->gameObject()->layer())) continue;
    BlobShadow::Disc d;
    if (!b->ComputeDisc(d)) continue;
    if (!SphereVisible(view, d.center, d.radius)) continue;
    // Five floats per disc, matching the stride and offsets below: centre, diameter, strength.
    effectData_.insert(effectData_.end(), {d.center.x, d.center.y, d.center.z, d.radius * 2, d.strength});
    ++count;
  }
  if (count == 0) return;
  UploadStream(effectBuffer_, GL_ARRAY_BUFFER, effectData_.data(), effectData_.size() * sizeof(float), effectCapacity_);
  const Program& p = blobProgram_;
  glUseProgram(p.id());
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, &view.viewProj[0][0]);
  SetCurveUniforms(p, view);
  SetFogUniforms(p);
  glBindVertexArray(blobVao_);
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
  glEnable(GL_BLEND);
  // The alpha factors, zero and one, leave the target's alpha as it was.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the discs slightly toward the viewer in depth, on top of the lift ComputeDisc gives
  // them.
  glPolygonOffset(-1.0f, -2.0f);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
  ++stats_.drawCalls;
  stats_.instances += count;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawParticles(const FrameView& view) {
  systemOrder_.clear();
  for (std::uint32_t i = 0; i < ParticleSystem::AllLive().size(); ++i) {
    const ParticleSystem* s = ParticleSystem::AllLive()[i];
    if (s->particleCount() == 0 || !view.camera->cullingMask.Contains(s->gameObject()->layer())) continue;
    // Distance along the view direction, not straight-line distance. Only the index is kept, so
    // the live list must not change before the draw loop reads it.
    systemOrder_.push_back({glm::dot(s->transform().position() - view.position, view.forward), i});
  }
  if (systemOrder_.empty()) return;
  // Whole systems are sorted far to near; particles inside one system are not.
  std::sort(systemOrder_.begin(), systemOrder_.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    // Equal distances fall back to list order, so the result does not depend on how std::sort
    // treats ties.
    return a.second < b.second;
  });
  const Program& p = particleProgram_;
  glUseProgram(p.id());
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, &view.viewProj[0][0]);
  glUniform3fv(p.Uniform("uCamRight"), 1, &view.right.x);
  glUniform3fv(p.Uniform("uCamUp"), 1, &view.up.x);
  SetCurveUniforms(p, view);
  SetFogUniforms(p);
  const GLint additive = p.Uniform("uAdditive");
  glBindVertexArray(quadVao_);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (const auto& [distance, index] : systemOrder_) {
    const ParticleSystem* s = ParticleSystem::AllLive()[index];
    effectData_.clear();
    for (const ParticleSystem::Particle& part : s->particles()) {
      const Color c = s->ColorAt(part);
      effectData_.insert(effectData_.end(),
                         {part.position.x, part.position.y, part.position.z, s->SizeAt(part), c.r, c.g, c.b, c.a});
    }
    UploadStream(effectBuffer_, GL_ARRAY_BUFFER, effectData_.data(), effectData_.size() * sizeof(float),
                 effectCapacity_);
    // Attribute pointers take the buffer bound at this moment, and this loop does not bind one
    // itself, so UploadStream must leave effectBuffer_ bound to GL_ARRAY_BUFFER.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
    glUniform1i(additive, s->additive ? 1 : 0);
    // Additive systems add their colour and keep the target's alpha. The others need colour
    // already multiplied by alpha: 0.2 at alpha 0.4 over 0.5 gives 0.2 + 0.5 * 0.6 = 0.5.
    if (s->additive) glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, s->particleCount());
    ++stats_.drawCalls;
    stats_.instances += s->particleCount();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace vt::gl
