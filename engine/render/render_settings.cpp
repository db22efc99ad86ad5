/*
 * Holds the scene-wide look as static values and the components that fill them from data. The
 * curve is evaluated here too, so that CurvedWorldPoint can place things where bent objects
 * appear.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

namespace vt {

namespace {
// Bends are given per thousand so that values near 1 read well in data.
constexpr float kBendUnit = 0.001f;
}

Vec3 CurveParams::OffsetAt(float distance) const {
  // Points behind the camera or within the bias get no offset. With bendY 1 and biasY 10, a point
  // 110 ahead sinks by 0.001 * 100 * 100 = 10.
  const float dx = std::max(0.0f, distance - biasX), dy = std::max(0.0f, distance - biasY);
  return {bendX * kBendUnit * dx * dx, -bendY * kBendUnit * dy * dy, 0};
}

Vec3 CurvedWorldPoint(const Vec3& world, const Vec3& cameraPosition) {
  return world + RenderSettings::curve.OffsetAt(world.z - cameraPosition.z);
}

// These values repeat the initializers in the header, so a changed default has to be changed in
// both places.
void RenderSettings::Reset() {
  fog = false;
  fogColor = {1.0f, 0.82f, 0.62f, 1};
  fogStartDistance = 40;
  fogEndDistance = 180;
  ambientSkyColor = {0.52f, 0.54f, 0.62f, 1};
  ambientGroundColor = {0.36f, 0.3f, 0.27f, 1};
  skybox = {};
  curve = {};
}

void RenderEnvironment::Reflect(FieldVisitor& v) {
  v.Field("fog", fog);
  v.Field("fogColor", fogColor);
  v.Field("fogStartDistance", fogStartDistance);
  v.Field("fogEndDistance", fogEndDistance);
  v.Field("ambientSkyColor", ambientSkyColor);
  v.Field("ambientGroundColor", ambientGroundColor);
  v.Field("skybox", skybox);
}

// Copies the values once; later edits to the component show only after another Apply. The curve is
// left alone, as CurvedWorld sets it.
void RenderEnvironment::Apply() const {
  RenderSettings::fog = fog;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogStartDistance = fogStartDistance;
  RenderSettings::fogEndDistance = fogEndDistance;
  RenderSettings::ambientSkyColor = ambientSkyColor;
  RenderSettings::ambientGroundColor = ambientGroundColor;
  RenderSettings::skybox = skybox;
}

void CurvedWorld::Reflect(FieldVisitor& v) {
  v.Field("bendX", bendX);
  v.Field("bendY", bendY);
  v.Field("biasX", biasX);
  v.Field("biasY", biasY);
}

}  // namespace vt
