/*
 * Converts between Euler angles and quaternions, rounds doubles to int without overflow, and
 * offers small interpolation and angle helpers. The two rotation functions must agree on the axis
 * order, since the matrix terms read in one follow from the product built in the other. The int
 * conversions share one saturating step, and the interpolation functions share one clamp.
 */
#include "engine/base/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt {

Quat EulerToQuat(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  // The rightmost factor acts first, so this product turns about z, then x, then y.
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  // Tiny negative values from round-off land on 360; fold them to 0.
  if (d > 359.9995f) d = 0.0f;
  return d;
}
}  // namespace

Vec3 QuatToEuler(const Quat& qIn) {
  // Normalised first, because a quaternion of another length would not give a pure rotation
  // matrix.
  const Quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz; glm is column-major: m[col][row].
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = 90 or -90 degrees cos(x) vanishes, and with it both arguments of each atan2 below, so
  // y and z can no longer be told apart.
  if (std::fabs(sx) < 0.9999999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

double RoundToEven(double value) { return std::nearbyint(value); }

namespace {
int SaturateToInt(double v) {
  if (std::isnan(v)) return 0;
  // The limits are tested before the cast because converting an out-of-range double to int is
  // undefined behaviour.
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
}  // namespace

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(double value) { return SaturateToInt(std::nearbyint(value)); }
int TruncToInt(double value) { return SaturateToInt(std::trunc(value)); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  // Returning the target itself avoids overshoot, and the zero-length test keeps the division
  // below from dividing by zero even when maxDelta is negative.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw difference is -340, which the second correction below turns into 20,
  // the short way round.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude but never drops below 1e-6: around 1000 it is
  // about 0.001.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace vt
