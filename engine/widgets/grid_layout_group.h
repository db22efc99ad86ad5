#pragma once
// Children in a grid of equal cells, filled row by row (or column by column). The number of
// columns follows the group's width unless a fixed column or row count is given.

#include "engine/widgets/layout_group.h"

namespace vt {

enum class GridAxis : std::uint8_t { kHorizontal, kVertical };
enum class GridConstraint : std::uint8_t { kFlexible, kFixedColumnCount, kFixedRowCount };

}  // namespace vt

VT_ENUM_NAMES(GridAxis, {"horizontal", GridAxis::kHorizontal}, {"vertical", GridAxis::kVertical})
VT_ENUM_NAMES(GridConstraint, {"flexible", GridConstraint::kFlexible},
              {"fixedColumnCount", GridConstraint::kFixedColumnCount}, {"fixedRowCount", GridConstraint::kFixedRowCount})

namespace vt {

class GridLayoutGroup : public LayoutGroup {
  VT_COMPONENT(GridLayoutGroup)
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  /// Horizontal fills each row before the next.
  GridAxis startAxis = GridAxis::kHorizontal;
  GridConstraint constraint = GridConstraint::kFlexible;
  int constraintCount = 2;

  void Reflect(FieldVisitor& v) override;
  Vec2 PreferredSize(float scale) override;

 protected:
  void Arrange(const Rect& rect, float scale) override;

 private:
  /// Columns and rows for `count` children in an inner width (negative: as square as may be).
  void Shape(int count, float innerWidth, int& columns, int& rows) const;
};

}  // namespace vt
