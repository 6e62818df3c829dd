/*
 * Fits the cells of a grid layout to its rectangle. Enabling the component or calling
 * UpdateCellSize only sets a flag; OnLateUpdate then runs UpdateCell, which applies the size that
 * FittedCellSize works out. FittedCellSize reads maxConstraintCount and layoutRect, so UpdateCell
 * must refresh both from the grid before calling it.
 */
#include "toolkit/adjust_grid_layout_cell_size.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/layout_element.h"

namespace cf {

void AdjustGridLayoutCellSize::Describe(TypeBuilder<AdjustGridLayoutCellSize>& type) {
  type.Named("Drune.UI.AdjustGridLayoutCellSize")
      .Base<Component>()
      .Field("adjustBothAxis", &AdjustGridLayoutCellSize::adjustBothAxis)
      .Field("_gridlayout", &AdjustGridLayoutCellSize::_gridlayout)
      .Field("shouldUpdate", &AdjustGridLayoutCellSize::shouldUpdate)
      .Field("maxConstraintCount", &AdjustGridLayoutCellSize::maxConstraintCount)
      .Field("layoutRect", &AdjustGridLayoutCellSize::layoutRect)
      .Method("UpdateCellSize", &AdjustGridLayoutCellSize::UpdateCellSize);
}

// Called for its side effect: the grid is found or added before the first refit needs it.
void AdjustGridLayoutCellSize::OnCreate() { Grid(); }

void AdjustGridLayoutCellSize::OnEnable() { UpdateCellSize(); }

void AdjustGridLayoutCellSize::UpdateCellSize() { shouldUpdate = true; }

void AdjustGridLayoutCellSize::OnLateUpdate() {
  if (shouldUpdate) UpdateCell();
}

GridLayoutGroup& AdjustGridLayoutCellSize::Grid() {
  if (!_gridlayout) {
    _gridlayout = GetComponent<GridLayoutGroup>();
    if (!_gridlayout) _gridlayout = Owner().AddComponent<GridLayoutGroup>();
  }
  return *_gridlayout;
}

void AdjustGridLayoutCellSize::UpdateCell() {
  GridLayoutGroup& grid = Grid();
  maxConstraintCount = grid.ConstraintCount();
  layoutRect = Ref<RectTransform>(dynamic_cast<RectTransform*>(&grid.GetTransform()));
  if (!layoutRect) return;
  const int children = static_cast<int>(GetTransform().Children().size());
  if (std::optional<glm::vec2> size = FittedCellSize(grid, children)) {
    grid.SetCellSize(*size);
    // Comes after SetCellSize so that the rebuild places the children with the new size.
    if (auto* own = dynamic_cast<RectTransform*>(&GetTransform()))
      LayoutRebuilder::ForceRebuildLayoutImmediate(*own);
  }
}

std::optional<glm::vec2> AdjustGridLayoutCellSize::FittedCellSize(const GridLayoutGroup& grid,
                                                                  int children) const {
  using Constraint = GridLayoutGroup::Constraint;
  const Constraint constraint = grid.GetConstraint();
  const int k = maxConstraintCount;
  // A count of 0 or less would divide by zero: such a grid has no fixed axis to fit.
  if (constraint == Constraint::Flexible || k <= 0) return std::nullopt;
  const bool fixedColumns = constraint == Constraint::FixedColumnCount;
  const glm::vec2 spacing = grid.Spacing();
  const glm::vec2 cell = grid.CellSize();
  const glm::vec2 area = layoutRect->GetRect().Size();

  if (adjustBothAxis) {
    // Scaling a cell of 0 by 0 could never make it grow.
    if (cell == glm::vec2(0)) return std::nullopt;
    const int extra = children % k != 0 ? 1 : 0;
    // Rounds children / k up: 7 children with k = 3 give 2 + 1 = 3 lines. No children still count
    // as 1 line, which keeps the divisors below from being 0.
    const int lines = std::max(children / k + extra, 1);
    const int columns = fixedColumns ? k : lines;
    const int rows = fixedColumns ? lines : k;
    // Each quotient is the room left after the gaps, divided by what the cells take up now; the
    // smaller one fits both axes. For 3 by 3 cells of 100 by 50, gaps of 10 and an area of 470 by
    // 320, that is 450 / 300 = 1.5 and 300 / 150 = 2, so the cells become 150 by 75.
    const float scale = std::min(
        (area.x - spacing.x * static_cast<float>(columns - 1)) /
            (static_cast<float>(columns) * cell.x),
        (area.y - spacing.y * static_cast<float>(rows - 1)) / (static_cast<float>(rows) * cell.y));
    return cell * scale;
  }
  // The aspect is kept from the current cell, which a side of 0 cannot give.
  if (cell.x == 0 || cell.y == 0) return std::nullopt;
  if (fixedColumns) {
    // With k = 4, gaps of 10 and an area 430 wide, the width is (430 - 30) / 4 = 100, and a cell
    // of 50 by 25 becomes 100 by 50. The area's height plays no part.
    const float width = (area.x - spacing.x * static_cast<float>(k - 1)) / static_cast<float>(k);
    return glm::vec2(width, width / cell.x * cell.y);
  }
  const float height = (area.y - spacing.y * static_cast<float>(k - 1)) / static_cast<float>(k);
  return glm::vec2(height / cell.y * cell.x, height);
}

}  // namespace cf
