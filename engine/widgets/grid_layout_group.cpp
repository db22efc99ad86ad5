/*
 * Works out a grid's columns and rows and places equal cells in it. PreferredSize and Arrange both
 * go through Shape, so the size asked for and the final placement follow the same rules.
 */
#include "engine/widgets/grid_layout_group.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace vt {

void GridLayoutGroup::Reflect(FieldVisitor& v) {
  ReflectGroup(v);
  v.Field("cellSize", cellSize);
  v.Field("spacing", spacing);
  v.Field("startAxis", startAxis);
  v.Field("constraint", constraint);
  v.Field("constraintCount", constraintCount);
}

// The column count is settled first and the rows follow from it, rounded up: 5 children in 3
// columns need 2 rows. Both results are at least 1, so callers can divide by them.
void GridLayoutGroup::Shape(int count, float innerWidth, int& columns, int& rows) const {
  const int fixed = std::max(1, constraintCount);
  if (constraint == GridConstraint::kFixedColumnCount) {
    columns = fixed;
  } else if (constraint == GridConstraint::kFixedRowCount) {
    columns = std::max(1, (count + fixed - 1) / fixed);
  } else if (innerWidth < 0) {
    columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
  } else {
    const float step = cellSize.x + spacing.x;
    // The last column needs no gap after it, so one spacing is added to the width: 320 with cells
    // of 100 and gaps of 10 gives 330 / 110 = 3 columns. The small extra keeps rounding from
    // losing a column that just fits.
    columns = step > 0 ? std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 1e-3f) / step))) : 1;
  }
  columns = std::max(1, std::min(columns, std::max(1, count)));
  rows = std::max(1, (count + columns - 1) / columns);
}

Vec2 GridLayoutGroup::PreferredSize(float) {
  const int count = static_cast<int>(LaidOutChildren().size());
  int columns = 1, rows = 1;
  // Flexible grids keep the width they have and grow downwards.
  const auto* own = FindUi<RectTransform>(gameObject(), UiKind::kRectTransform);
  // With no usable width, -1 asks Shape for a near-square grid: 5 children get 3 columns.
  const float width = constraint == GridConstraint::kFlexible && own && CurrentSize(*own).x > 0
                          ? CurrentSize(*own).x - padding.left - padding.right
                          : -1;
  Shape(count, width, columns, rows);
  // An empty grid asks for its padding alone.
  if (count == 0) columns = rows = 0;
  const auto span = [](int n, float cell, float gap) { return n > 0 ? n * cell + (n - 1) * gap : 0.0f; };
  return {span(columns, cellSize.x, spacing.x) + padding.left + padding.right,
          span(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange(const Rect& rect, float) {
  const auto& children = LaidOutChildren();
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  const float innerW = std::max(0.0f, rect.width - padding.left - padding.right);
  const float innerH = std::max(0.0f, rect.height - padding.top - padding.bottom);
  int columns = 1, rows = 1;
  Shape(count, innerW, columns, rows);
  const float gridW = columns * cellSize.x + (columns - 1) * spacing.x;
  const float gridH = rows * cellSize.y + (rows - 1) * spacing.y;
  const Vec2 align = AnchorFraction(childAlignment);
  // Only spare room is shared out by the alignment; a grid larger than the area starts at 0 and
  // overflows.
  const float x0 = std::max(0.0f, innerW - gridW) * align.x;
  const float y0 = std::max(0.0f, innerH - gridH) * align.y;
  for (int i = 0; i < count; ++i) {
    // With 3 columns and 2 rows, child 3 goes to column 0, row 1 when filling by rows, and to
    // column 1, row 1 when filling by columns.
    const int col = startAxis == GridAxis::kHorizontal ? i % columns : i / rows;
    const int row = startAxis == GridAxis::kHorizontal ? i / columns : i % rows;
    Place(*children[static_cast<std::size_t>(i)], x0 + col * (cellSize.x + spacing.x),
          y0 + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

}  // namespace vt
