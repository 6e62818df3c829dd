#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/ui/layout_element.h"

namespace cf {

class RectTransform;

/// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  static void Describe(TypeBuilder<RectOffset>& type);
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

/// Base of the components that place their object's active children (those not ignoring
/// layout) inside its rectangle, less the padding, aligned as `childAlignment` says. It also
/// tells its own parent the sizes its children need.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  static void Describe(TypeBuilder<LayoutGroup>& type);

  RectOffset Padding() const { return padding; }
  void SetPadding(RectOffset value);
  TextAnchor ChildAlignment() const { return childAlignment; }
  void SetChildAlignment(TextAnchor alignment);

  void CalculateLayoutInputHorizontal() override;
  float MinWidth() const override { return totalMin[0]; }
  float PreferredWidth() const override { return totalPreferred[0]; }
  float FlexibleWidth() const override { return totalFlexible[0]; }
  float MinHeight() const override { return totalMin[1]; }
  float PreferredHeight() const override { return totalPreferred[1]; }
  float FlexibleHeight() const override { return totalFlexible[1]; }

  /// Whether the children placed differ from those of the last layout (added, removed,
  /// switched on or off, reordered).
  bool ChildrenChanged() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  RectTransform& Self() const;
  /// Where content of `requiredSpace` along `axis` starts, from the left or top edge.
  float GetStartOffset(int axis, float requiredSpace) const;
  float GetAlignmentOnAxis(int axis) const;
  /// Places a child from the left (axis 0) or top (axis 1) edge, anchoring it to the upper left.
  static void SetChildAlongAxis(RectTransform& child, int axis, float position,
                                std::optional<float> size = std::nullopt);
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  void MarkDirty();

  std::vector<RectTransform*> rectChildren;  ///< Gathered at the start of each layout.
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

 private:
  uint64_t ChildrenSignature() const;

  glm::vec2 totalMin{0}, totalPreferred{0}, totalFlexible{0};
  uint64_t laidOutSignature = 0;
};

/// Places children in one row (horizontal) or one column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type);

  float Spacing() const { return spacing; }
  void SetSpacing(float value);
  bool ChildControlWidth() const { return childControlWidth; }
  void SetChildControlWidth(bool value);
  bool ChildControlHeight() const { return childControlHeight; }
  void SetChildControlHeight(bool value);
  bool ChildForceExpandWidth() const { return childForceExpandWidth; }
  void SetChildForceExpandWidth(bool value);
  bool ChildForceExpandHeight() const { return childForceExpandHeight; }
  void SetChildForceExpandHeight(bool value);

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                     float& min, float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Describe(TypeBuilder<HorizontalLayoutGroup>& type);
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Describe(TypeBuilder<VerticalLayoutGroup>& type);
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

/// Places children in a grid of cells of one size, filling rows first (or columns), from a
/// corner; a constraint fixes the number of columns or rows.
class GridLayoutGroup final : public LayoutGroup {
 public:
  static void Describe(TypeBuilder<GridLayoutGroup>& type);

  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  glm::vec2 CellSize() const { return cellSize; }
  void SetCellSize(glm::vec2 value);
  glm::vec2 Spacing() const { return spacing; }
  void SetSpacing(glm::vec2 value);
  Corner StartCorner() const { return startCorner; }
  void SetStartCorner(Corner value);
  Axis StartAxis() const { return startAxis; }
  void SetStartAxis(Axis value);
  Constraint GetConstraint() const { return constraint; }
  void SetConstraint(Constraint value);
  int ConstraintCount() const { return constraintCount; }
  void SetConstraintCount(int value);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void SetCells(int axis);

  glm::vec2 cellSize{100};
  glm::vec2 spacing{0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
};

}  // namespace cf
