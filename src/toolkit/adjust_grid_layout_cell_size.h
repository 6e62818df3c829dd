#pragma once

#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace cf {

/// Sizes the cells of the grid layout on its object so that its children fill the grid's
/// rectangle. From the first request on (its enabling, or UpdateCellSize) the cells are refitted
/// after every frame's updates, so they follow the rectangle and the number of children. Only a
/// grid with a fixed column or row count is fitted.
class AdjustGridLayoutCellSize final : public Component {
 public:
  static void Describe(TypeBuilder<AdjustGridLayoutCellSize>& type);

  /// Asks for the cells to be refitted.
  void UpdateCellSize();

  /// Scale the cells, keeping their aspect, until the grid of k by (children / k, rounded up)
  /// cells fits the rectangle on both axes; otherwise only fill the fixed axis.
  bool adjustBothAxis = true;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  GridLayoutGroup& Grid();
  /// Refits the cells now and rebuilds the layout of this object's rectangle.
  void UpdateCell();
  /// The cell size that fills the rectangle, or none when the grid stays as it is.
  std::optional<glm::vec2> FittedCellSize(const GridLayoutGroup& grid, int children) const;

  Ref<GridLayoutGroup> _gridlayout;
  bool shouldUpdate = false;   ///< Set by the first request and never cleared.
  int maxConstraintCount = 0;  ///< The grid's constraint count at the last refit.
  Ref<RectTransform> layoutRect;
};

}  // namespace cf
