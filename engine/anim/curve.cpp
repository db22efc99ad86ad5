/*
 * Turns keys into values over time, and shape names into easing formulas. Prepare stores a slope
 * per key and component; Evaluate finds the segment around t and blends its two keys, either with
 * a cubic built from those slopes or with a fraction bent by Ease. Prepare has to run after the
 * keys are set and again when they change; smooth segments without slopes fall back to a straight
 * line.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt {

namespace {
struct ShapeName {
  const char* name;
  Interp shape;
};
constexpr ShapeName kShapes[] = {
    {"linear", Interp::kLinear},       {"step", Interp::kStep},         {"smooth", Interp::kSmooth},
    {"inQuad", Interp::kInQuad},       {"outQuad", Interp::kOutQuad},   {"inOutQuad", Interp::kInOutQuad},
    {"inCubic", Interp::kInCubic},     {"outCubic", Interp::kOutCubic}, {"inOutCubic", Interp::kInOutCubic},
    {"inSine", Interp::kInSine},       {"outSine", Interp::kOutSine},   {"inOutSine", Interp::kInOutSine},
    {"inBack", Interp::kInBack},       {"outBack", Interp::kOutBack},   {"outElastic", Interp::kOutElastic},
    {"outBounce", Interp::kOutBounce},
};

// Overshoot of the back shapes: the usual 1.70158 gives a 10% overshoot.
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas that meet at 1, because d * d equals n: at u = 1 / d the first gives 7.5625 /
// 7.5625 = 1. The later ones dip to 0.75, 0.9375 and 0.984375, each bounce a quarter as deep as
// the one before.
float OutBounce(float u) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (u < 1 / d) return n * u * u;
  if (u < 2 / d) return u -= 1.5f / d, n * u * u + 0.75f;
  if (u < 2.5f / d) return u -= 2.25f / d, n * u * u + 0.9375f;
  return u -= 2.625f / d, n * u * u + 0.984375f;
}
}  // namespace

float Ease(Interp shape, float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  constexpr float pi = std::numbers::pi_v<float>;
  switch (shape) {
    // Smooth needs the neighbouring keys, which a lone fraction lacks, so here it is linear.
    case Interp::kLinear:
    case Interp::kSmooth: return u;
    case Interp::kStep: return u >= 1 ? 1.0f : 0.0f;
    case Interp::kInQuad: return u * u;
    case Interp::kOutQuad: return 1 - (1 - u) * (1 - u);
    case Interp::kInOutQuad: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    case Interp::kInCubic: return u * u * u;
    case Interp::kOutCubic: return 1 - (1 - u) * (1 - u) * (1 - u);
    case Interp::kInOutCubic: return u < 0.5f ? 4 * u * u * u : 1 - 4 * (1 - u) * (1 - u) * (1 - u);
    case Interp::kInSine: return 1 - std::cos(u * pi / 2);
    case Interp::kOutSine: return std::sin(u * pi / 2);
    case Interp::kInOutSine: return 0.5f - 0.5f * std::cos(u * pi);
    case Interp::kInBack: return u * u * ((kBackOvershoot + 1) * u - kBackOvershoot);
    case Interp::kOutBack: {
      const float v = u - 1;
      return 1 + v * v * ((kBackOvershoot + 1) * v + kBackOvershoot);
    }
    case Interp::kOutElastic:
      // The formula gives about 1.0005 at u = 1, so the ends are pinned to land exactly on the
      // keys.
      if (u <= 0 || u >= 1) return u;
      return std::pow(2.0f, -10 * u) * std::sin((u * 10 - 0.75f) * (2 * pi / 3)) + 1;
    case Interp::kOutBounce: return OutBounce(u);
  }
  return u;
}

bool ParseInterp(std::string_view name, Interp& out) {
  for (const ShapeName& s : kShapes)
    if (name == s.name) {
      out = s.shape;
      return true;
    }
  return false;
}

const char* InterpName(Interp shape) {
  for (const ShapeName& s : kShapes)
    if (s.shape == shape) return s.name;
  return "linear";
}

void Curve::Prepare(bool cyclic) {
  const int n = keyCount();
  slopes.assign(values.size(), 0.0f);
  if (n < 2) return;
  const float period = times[n - 1] - times[0];
  for (int k = 0; k < n; ++k) {
    // Catmull-Rom slopes from the neighbours; the ends are flat unless the curve cycles.
    int prev = k - 1, next = k + 1;
    float tPrev = 0, tNext = 0;
    if (k == 0 || k == n - 1) {
      if (!cyclic || n < 3) continue;
      // Across the seam the last key stands for the first, so key 0 looks back to n - 2 and the
      // last key looks on to key 1, with times shifted by one period. Keys at 0, 1, 2 and 4 give
      // both ends a span of 3: from -2 to 1, and from 2 to 5.
      prev = k == 0 ? n - 2 : k - 1;
      next = 1;
      tPrev = k == 0 ? times[n - 2] - period : times[prev];
      tNext = k == 0 ? times[1] : times[1] + period;
    } else {
      tPrev = times[prev];
      tNext = times[next];
    }
    const float span = tNext - tPrev;
    if (span <= 0) continue;
    for (int d = 0; d < dims; ++d)
      slopes[k * dims + d] = (values[next * dims + d] - values[prev * dims + d]) / span;
  }
}

void Curve::Evaluate(float t, float* out) const {
  const int n = keyCount();
  if (n == 0) {
    for (int d = 0; d < dims; ++d) out[d] = 0;
    return;
  }
  if (n == 1 || t <= times[0]) {
    for (int d = 0; d < dims; ++d) out[d] = values[d];
    return;
  }
  if (t >= times[n - 1]) {
    for (int d = 0; d < dims; ++d) out[d] = values[(n - 1) * dims + d];
    return;
  }
  // The returns above leave t strictly inside the curve, so k + 1 exists. Of keys with equal times
  // the last is taken, which keeps the span positive.
  const int k = static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  const float t0 = times[k], t1 = times[k + 1];
  const float span = t1 - t0;
  const float u = span > 0 ? (t - t0) / span : 1.0f;
  const float* a = &values[k * dims];
  const float* b = &values[(k + 1) * dims];
  const Interp shape = shapes[k];
  if (shape == Interp::kSmooth && !slopes.empty()) {
    // Hermite weights. Slopes are per second, so the span scales them to the segment.
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    const float* ma = &slopes[k * dims];
    const float* mb = &slopes[(k + 1) * dims];
    for (int d = 0; d < dims; ++d) out[d] = h00 * a[d] + h10 * span * ma[d] + h01 * b[d] + h11 * span * mb[d];
    return;
  }
  const float e = Ease(shape, u);
  for (int d = 0; d < dims; ++d) out[d] = a[d] + (b[d] - a[d]) * e;
}

}  // namespace vt
