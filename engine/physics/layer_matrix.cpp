/*
 * Keeps, for each layer, a mask of the layers it collides with, in one table created on first use.
 * Changes raise a revision number, which a physics world compares with the one it last saw to know
 * when to refilter.
 */
#include "engine/physics/layer_matrix.h"

#include "engine/scene/layers.h"

#include <array>

namespace vt {

namespace {
struct Matrix {
  Matrix() { rows.fill(Layers::kAll); }
  std::array<std::uint32_t, Layers::kMaxLayers> rows;
  std::uint64_t revision = 1;
};
Matrix& M() {
  static Matrix m;
  return m;
}
bool Valid(int layer) { return layer >= 0 && layer < Layers::kMaxLayers; }
}  // namespace

std::uint32_t LayerMatrix::CollidesWith(int layer) { return Valid(layer) ? M().rows[layer] : 0u; }

// Both rows are written to keep the matrix symmetric: Set(3, 5, false) clears bit 5 of row 3 and
// bit 3 of row 5.
void LayerMatrix::Set(int a, int b, bool collide) {
  if (!Valid(a) || !Valid(b)) return;
  Matrix& m = M();
  const std::uint32_t bitA = 1u << a, bitB = 1u << b;
  if (collide) {
    m.rows[a] |= bitB;
    m.rows[b] |= bitA;
  } else {
    m.rows[a] &= ~bitB;
    m.rows[b] &= ~bitA;
  }
  ++m.revision;
}

bool LayerMatrix::AnyCollide(std::uint32_t layersA, std::uint32_t layersB) {
  const Matrix& m = M();
  for (int a = 0; layersA != 0; ++a, layersA >>= 1)
    if ((layersA & 1u) && (m.rows[a] & layersB)) return true;
  return false;
}

void LayerMatrix::Reset() {
  Matrix& m = M();
  m.rows.fill(Layers::kAll);
  ++m.revision;
}

std::uint64_t LayerMatrix::revision() { return M().revision; }

}  // namespace vt
