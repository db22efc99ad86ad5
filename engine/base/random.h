#pragma once
// The one seeded random source of the game. The generator is our own (xoshiro128**) so
// that a seed gives the same sequence with every compiler and standard library.

#include <cstdint>

namespace vt {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }

  void SetSeed(std::uint64_t seed);

  /// Integer in [min, max): the upper bound is excluded; returns min when max <= min.
  int Range(int min, int max);
  /// Real in [min, max]: both bounds included; the bounds may come in either order.
  float Range(float min, float max);
  /// Real in [0, 1], both included.
  float Value();
  std::uint32_t NextU32();

  /// The game's shared source, seeded by --seed.
  static Random& Global();

 private:
  std::uint32_t s_[4]{};
};

}  // namespace vt
