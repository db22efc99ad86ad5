#pragma once
// Keyframed curves of one to four floats. Each key says how the segment from it to the next
// key is shaped: linear, step (hold until the next key), smooth (a cubic through the
// neighbouring keys) or one of the easing shapes used by interface tweens.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vt {

enum class Interp : std::uint8_t {
  kLinear,
  kStep,
  kSmooth,
  kInQuad,
  kOutQuad,
  kInOutQuad,
  kInCubic,
  kOutCubic,
  kInOutCubic,
  kInSine,
  kOutSine,
  kInOutSine,
  kInBack,
  kOutBack,
  kOutElastic,
  kOutBounce,
};

/// Shapes a segment fraction u in 0..1; step gives 0 until u reaches 1.
float Ease(Interp shape, float u);
/// Reads "linear", "step", "smooth", "inQuad", "outBack", ...; false for an unknown name.
bool ParseInterp(std::string_view name, Interp& out);
const char* InterpName(Interp shape);

struct Curve {
  int dims = 1;
  std::vector<float> times;    // ascending seconds
  std::vector<float> values;   // dims floats per key
  std::vector<Interp> shapes;  // per key: the segment that starts there
  std::vector<float> slopes;   // dims per key, for smooth segments (made by Prepare)

  int keyCount() const { return static_cast<int>(times.size()); }
  float endTime() const { return times.empty() ? 0 : times.back(); }
  /// Computes the slopes of smooth keys. `cyclic` makes the first and last keys share their
  /// neighbours, so a looping clip has no kink at its seam.
  void Prepare(bool cyclic);
  /// Writes dims floats at time t (held before the first and after the last key).
  void Evaluate(float t, float* out) const;
};

}  // namespace vt
