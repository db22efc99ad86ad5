#pragma once
// Vectors, rotations and rounding. The world is y-up and left-handed (x right, z forward);
// Euler angles are degrees, applied z first, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace vt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour with red, green, blue and alpha in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

/// Rotation from Euler degrees (z, then x, then y).
Quat EulerToQuat(const Vec3& degrees);
/// Euler degrees of a rotation, each in [0, 360).
Vec3 QuatToEuler(const Quat& q);

/// Nearest integer with ties to even, saturated to the int range; NaN gives 0.
int RoundToInt(double value);
/// Nearest whole number with ties to even.
double RoundToEven(double value);
/// Truncation toward zero, saturated to the int range; NaN gives 0.
int TruncToInt(double value);

float Clamp01(float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Lerp(float a, float b, float t);  // t clamped to 0..1
Color Lerp(const Color& a, const Color& b, float t);  // each channel, t clamped to 0..1
float InverseLerp(float a, float b, float v);
/// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
bool Approximately(float a, float b);

}  // namespace vt
