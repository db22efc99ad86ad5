#pragma once
// The triangles of an image: a plain rectangle, a nine-slice (corners kept, edges and centre
// stretched), or a partial fill (a bar growing from one side, or a pie sweeping from one edge
// around the centre). Pure geometry, in the element's space (y up).

#include "engine/widgets/ui_builder.h"

namespace vt {

enum class ImageType : std::uint8_t { kSimple, kSliced, kFilled };
enum class FillMethod : std::uint8_t { kHorizontal, kVertical, kRadial360 };
/// The side a fill starts from: left or right for horizontal fills, bottom or top for
/// vertical ones, any of the four edges' middles for radial ones.
enum class FillOrigin : std::uint8_t { kLeft, kRight, kBottom, kTop };

void BuildSliced(const Rect& r, const Rect& uv, Vec4 border, Vec4 uvBorder, bool fillCenter, UiMesh& out);
/// `amount` in 0..1; `clockwise` only matters for radial fills.
void BuildFilled(const Rect& r, const Rect& uv, FillMethod method, FillOrigin origin, bool clockwise, float amount,
                 UiMesh& out);
/// The largest rectangle of the given width/height ratio inside `r`, centred.
Rect FitAspect(const Rect& r, float aspect);

}  // namespace vt
