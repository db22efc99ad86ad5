#include "engine/widgets/content_size_fitter.h"

#include "engine/widgets/layout_element.h"
#include "engine/widgets/rect_transform.h"

namespace vt {

void ContentSizeFitter::Fit(RectTransform& e, Vec2 parentSize, float scale) {
  if (horizontalFit == FitMode::kUnconstrained && verticalFit == FitMode::kUnconstrained) return;
  const Vec2 preferred = PreferredSize(e, scale);
  // A stretching element's sizeDelta is what it adds to the span of its anchors.
  const Vec2 span = (e.anchorMax - e.anchorMin) * parentSize;
  if (horizontalFit == FitMode::kPreferredSize) e.sizeDelta.x = preferred.x - span.x;
  if (verticalFit == FitMode::kPreferredSize) e.sizeDelta.y = preferred.y - span.y;
}

}  // namespace vt
