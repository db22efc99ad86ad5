/*
 * Turns a camera's fields and transform into the numbers drawing needs: a pixel rectangle, a view
 * matrix and a projection. WorldToScreenPoint chains the three and takes its aspect from the pixel
 * rectangle, so a narrow viewport does not stretch the result. Enabling a camera adds it to the
 * live list and disabling removes it. Clear flags are saved as words and read back from words or
 * numbers.
 */
#include "engine/render/camera.h"

#include "engine/scene/scene_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace vt {

namespace {
// Indexed by the CameraClear value, so the order must follow the enum, and the 4 in FromJson must
// match the length.
constexpr const char* kClearNames[] = {"sky", "color", "depth", "nothing"};
}

void FieldTraits<CameraClear>::ToJson(const CameraClear& v, Json& out, DumpContext&) {
  out = kClearNames[static_cast<int>(v)];
}

void FieldTraits<CameraClear>::FromJson(CameraClear& v, const Json& in, LoadContext& ctx) {
  if (in.is_string()) {
    const std::string s = in.get<std::string>();
    for (int i = 0; i < 4; ++i)
      if (s == kClearNames[i]) {
        v = static_cast<CameraClear>(i);
        return;
      }
    ctx.Error("clear flags are \"sky\", \"color\", \"depth\" or \"nothing\", not \"" + s + "\"");
    return;
  }
  if (in.is_number_integer() && in.get<int>() >= 0 && in.get<int>() < 4) {
    v = static_cast<CameraClear>(in.get<int>());
    return;
  }
  detail::TypeError(ctx, "\"sky\", \"color\", \"depth\" or \"nothing\"", in);
}

void Camera::Reflect(FieldVisitor& v) {
  v.Field("fieldOfView", fieldOfView);
  v.Field("nearClip", nearClip);
  v.Field("farClip", farClip);
  v.Field("depth", depth);
  v.Field("clearFlags", clearFlags);
  v.Field("backgroundColor", backgroundColor);
  v.Field("cullingMask", cullingMask);
  v.Field("viewport", viewport);
}

void Camera::OnEnable() { LiveList<Camera>::Add(this); }
void Camera::OnDisable() { LiveList<Camera>::Remove(this); }

Rect Camera::PixelRect(int screenWidth, int screenHeight) const {
  const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  // The far edges are clamped rather than the size: x 0.75 with width 0.5 ends at 1, not 1.25,
  // leaving a quarter of the screen.
  const float x1 = std::clamp(viewport.x + viewport.z, 0.0f, 1.0f), y1 = std::clamp(viewport.y + viewport.w, 0.0f, 1.0f);
  return {x0 * screenWidth, y0 * screenHeight, std::max(0.0f, x1 - x0) * screenWidth,
          std::max(0.0f, y1 - y0) * screenHeight};
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Scale never reaches the view: only where the camera is and where it looks.
  const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  const float nearZ = std::max(nearClip, 0.001f);
  const float farZ = std::max(farClip, nearZ + 0.01f);
  return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-3f), nearZ, farZ);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const {
  const Rect r = PixelRect(screenWidth, screenHeight);
  const Vec4 view = ViewMatrix() * Vec4(world, 1);
  const Vec4 clip = ProjectionMatrix(r.height > 0 ? r.width / r.height : 1) * view;
  // Keeps the division finite for points level with the camera. Behind it w is negative, so x and
  // y come out mirrored and callers must look at z.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const Vec2 ndc(clip.x / w, clip.y / w);
  return {r.x + (ndc.x * 0.5f + 0.5f) * r.width, r.y + (0.5f - ndc.y * 0.5f) * r.height, view.z};
}

}  // namespace vt
