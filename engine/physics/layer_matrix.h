#pragma once
// Which layers collide with which: a symmetric 32 x 32 matrix, all pairs on by default.
// Shared by every physics world of the process, like the layer names themselves.

#include <cstdint>

namespace vt {

class LayerMatrix {
 public:
  /// Bit b of the result is set when layer `layer` collides with layer b.
  static std::uint32_t CollidesWith(int layer);
  static void Set(int a, int b, bool collide);
  /// Whether some layer of the first set collides with some layer of the second.
  static bool AnyCollide(std::uint32_t layersA, std::uint32_t layersB);
  static void Reset();
  /// Grows on every change, so that worlds can tell when to re-filter their pairs.
  static std::uint64_t revision();
};

}  // namespace vt
