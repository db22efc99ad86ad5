#pragma once
// The built-in low-poly shapes. Every primitive is centred on the origin and fills a 1x1x1
// box unless noted: box, bevel_box (chamfered edges), cylinder (y axis), sphere, capsule
// (1x2x1, y axis), plane (1x1 in x and z, facing +y, cut into a grid of cells so that the
// curved world can bend it), quad (one face, 1x1 in x and y, facing -z: windows, signs),
// wedge (a ramp rising toward +z) and diamond (a cut gem, point down).
// Faces are flat except the round sides of cylinders, spheres and capsules, which are
// gently smoothed.

#include "engine/render/mesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct PrimitiveShape {
  /// Full extents along x, y and z.
  Vec3 size{1, 1, 1};
  /// Chamfer width of bevel_box, in the same units as size (clamped to fit).
  float bevel = 0.08f;
  /// Around the axis of round shapes.
  int segments = 16;
  /// Grid cells of a plane along x and z (the curve bends a plane only at its grid lines).
  Vec2 cells{10, 10};
};

/// Every primitive kind ("box", "bevel_box", ...).
const std::vector<std::string>& PrimitiveKinds();
bool IsPrimitiveKind(std::string_view kind);

/// Appends a primitive placed by `transform` (rotation and translation; scale belongs in
/// shape.size) with a vertex colour. False when the kind is unknown.
bool AppendPrimitive(Mesh& mesh, std::string_view kind, const PrimitiveShape& shape, const Mat4& transform,
                     std::uint32_t color = 0xFFFFFFFFu);

/// A new mesh of one primitive at the default shape, named "primitive/<kind>"; null when unknown.
std::shared_ptr<Mesh> MakePrimitiveMesh(std::string_view kind);

}  // namespace vt
