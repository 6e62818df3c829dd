/*
 * Measures and places the children of row, column and grid layout groups. The horizontal input
 * pass gathers the children into `rectChildren` and works out width totals; the later passes reuse
 * that list, so it has to run first. Placing a row or column along its own direction also reads
 * the totals stored for that axis, so its input pass must come before its layout pass. Positions
 * count from the left or top edge and are written through `RectTransform::SetLayout`. Changes to
 * settings go through `MarkDirty`, which asks for a new layout instead of running one.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace cf {

void RectOffset::Describe(TypeBuilder<RectOffset>& type) {
  type.Named("Engine.RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

// The totals, the gathered children and the signature are not registered, since the layout passes
// work them out anew.
void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
  type.Named("Engine.LayoutGroup")
      .Base<Component>()
      .Field("padding", &LayoutGroup::padding)
      .Field("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type) {
  type.Named("Engine.HorizontalOrVerticalLayoutGroup")
      .Base<LayoutGroup>()
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& type) {
  type.Named("Engine.HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& type) {
  type.Named("Engine.VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& type) {
  type.Named("Engine.GridLayoutGroup")
      .Base<LayoutGroup>()
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("startCorner", &GridLayoutGroup::startCorner)
      .Field("startAxis", &GridLayoutGroup::startAxis)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

// The base ---------------------------------------------------------------------------------------

RectTransform& LayoutGroup::Self() const {
  auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
  if (!rect) throw std::logic_error("a layout group's object has no rectangle transform");
  return *rect;
}

// Does nothing on an object with a plain transform, whereas `Self` throws there. A setting can
// thus be changed on such an object, but it cannot be laid out.
void LayoutGroup::MarkDirty() {
  if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()))
    LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void LayoutGroup::OnEnable() { MarkDirty(); }
void LayoutGroup::OnDisable() { MarkDirty(); }

void LayoutGroup::SetPadding(RectOffset value) {
  padding = value;
  MarkDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  childAlignment = alignment;
  MarkDirty();
}

// Hashes the live children in order. The running value is multiplied after each child is mixed in,
// so the same children in another order give another result. The lowest bit of a part is the
// child's own active flag: generation 5 gives 11 when active and 10 when not. With no children the
// result is the nonzero seed, so a group that was never laid out, with its stored 0, counts as
// changed.
uint64_t LayoutGroup::ChildrenSignature() const {
  uint64_t signature = 1469598103934665603ull;
  for (const Ref<Transform>& child : GetTransform().Children()) {
    const Transform* live = child.Get();
    if (!live) continue;
    const uint64_t part = live->Id().generation * 2 + (live->Owner().IsActiveSelf() ? 1 : 0);
    signature = (signature ^ part) * 1099511628211ull;
  }
  return signature;
}

bool LayoutGroup::ChildrenChanged() const { return ChildrenSignature() != laidOutSignature; }

// Derived groups call this before they measure, because their sums run over the list it fills. The
// list holds plain pointers and is not refreshed until the next horizontal input pass.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Taken together with the list, so that `ChildrenChanged` compares against the children this
  // layout saw. It covers the children left out below as well, such as those that ignore layout.
  laidOutSignature = ChildrenSignature();
  rectChildren.clear();
  for (const Ref<Transform>& child : GetTransform().Children()) {
    auto* rect = dynamic_cast<RectTransform*>(child.Get());
    // The whole hierarchy counts here, while the signature looks only at the child's own flag.
    if (!rect || !rect->Owner().IsActiveInHierarchy() || LayoutUtility::IgnoresLayout(*rect))
      continue;
    rectChildren.push_back(rect);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin[axis] = min;
  totalPreferred[axis] = preferred;
  totalFlexible[axis] = flexible;
}

// Reads the anchor as a cell of a three by three table, row by row, and gives 0, 0.5 or 1. Index 5
// is column 2 and row 1, hence 1 across (right) and 0.5 down (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int index = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding +
                         static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  const float available = Self().GetRect().Size()[axis];
  // With 200 available, padding of 10 on both sides and content of 100, the surplus is 80; centred
  // content starts at 10 + 40 = 50. A negative surplus moves centred or far-aligned content back
  // past the near padding, so it overflows on the side the alignment points away from.
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) +
         surplus * GetAlignmentOnAxis(axis);
}

// Changes one axis only and passes the child's other values back as they are, so the horizontal
// and vertical passes do not disturb each other.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position,
                                    std::optional<float> size) {
  glm::vec2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
  glm::vec2 sizeDelta = child.SizeDelta();
  glm::vec2 anchored = child.AnchoredPosition();
  // From the left edge across, from the top edge down.
  anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
  // With both anchors at one point the size delta is the full size, whatever the parent measures.
  // Without a given size the child's present delta becomes its extent.
  if (size) sizeDelta[axis] = *size;
  const float extent = sizeDelta[axis];
  const glm::vec2 pivot = child.Pivot();
  // The anchored position refers to the pivot, and y grows upwards while `position` grows
  // downwards. A child 40 high with its pivot at 0.5, placed 10 from the top, gets -10 - 20 = -30;
  // placed 10 from the left with a width of 40, it gets 30.
  anchored[axis] = axis == 0 ? position + extent * pivot.x : -position - extent * (1 - pivot.y);
  child.SetLayout(anchorMin, anchorMax, pivot, sizeDelta, anchored);
}

// Rows and columns ----------------------------------------------------------------------------

#define CF_SETTER(Type, Name, field)                            \
  void HorizontalOrVerticalLayoutGroup::Set##Name(Type value) { \
    field = value;                                              \
    MarkDirty();                                                \
  }
// These setters mark the layout dirty even when the value stays the same.
CF_SETTER(float, Spacing, spacing)
CF_SETTER(bool, ChildControlWidth, childControlWidth)
CF_SETTER(bool, ChildControlHeight, childControlHeight)
CF_SETTER(bool, ChildForceExpandWidth, childForceExpandWidth)
CF_SETTER(bool, ChildForceExpandHeight, childForceExpandHeight)
#undef CF_SETTER

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
  // A child whose size is not controlled counts with the size it has now, as both minimum and
  // preferred, so it never shrinks or grows.
  if (!controlSize) {
    min = preferred = child.SizeDelta()[axis];
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Forced expansion applies to uncontrolled children too: their slot grows, and the child is then
  // aligned inside it.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding =
      static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMinimum = combinedPadding, totalPreferredSize = combinedPadding, totalFlex = 0;
  // True when `axis` runs across the line of children: height for a row, width for a column. Sizes
  // are then the largest child's; otherwise they add up.
  const bool alongOtherAxis = isVertical != (axis == 1);
  for (const RectTransform* child : rectChildren) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMinimum = std::max(min + combinedPadding, totalMinimum);
      totalPreferredSize = std::max(preferred + combinedPadding, totalPreferredSize);
      totalFlex = std::max(flexible, totalFlex);
    } else {
      totalMinimum += min + spacing;
      totalPreferredSize += preferred + spacing;
      totalFlex += flexible;
    }
  }
  // The loop adds a gap after every child, so the last one is taken off. Children of 50 and 70
  // with spacing 5 and padding 20 give 20 + 55 + 75 - 5 = 145. Without children no gap was added,
  // and only the padding remains.
  if (!alongOtherAxis && !rectChildren.empty()) {
    totalMinimum -= spacing;
    totalPreferredSize -= spacing;
  }
  // Keeps the preferred total from falling below the minimum, which the interpolation in
  // `SetChildrenAlongAxis` relies on.
  totalPreferredSize = std::max(totalMinimum, totalPreferredSize);
  SetLayoutInputForAxis(totalMinimum, totalPreferredSize, totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = Self().GetRect().Size()[axis];
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignmentOnAxis = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  const float paddingAlong =
      static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  if (alongOtherAxis) {
    const float innerSize = size - paddingAlong;
    for (RectTransform* child : rectChildren) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      // Across the line every child has the full inner size to itself. With an inner size of 180
      // and a preferred size of 100, a child takes 100 if it has no flexible share and 180 if it
      // has one.
      const float required = std::clamp(innerSize, min, flexible > 0 ? size : preferred);
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its size and is aligned in its slot: a child of 100 centred in a slot of
        // 180 moves 40 further.
        const float offsetInCell = (required - child->SizeDelta()[axis]) * alignmentOnAxis;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
  // These are the group's own totals from the input pass, padding included. They do not take in
  // what other components on the same object say.
  const float totalPreferredSize = axis == 0 ? PreferredWidth() : PreferredHeight();
  const float totalMinimum = axis == 0 ? MinWidth() : MinHeight();
  const float totalFlex = axis == 0 ? FlexibleWidth() : FlexibleHeight();
  float itemFlexibleMultiplier = 0;
  const float surplus = size - totalPreferredSize;
  if (surplus > 0) {
    // Surplus goes to one place only. With no flexible share the children are aligned as a block;
    // otherwise they start at the padding and split the surplus. The padding is subtracted because
    // `GetStartOffset` adds it again.
    if (totalFlex == 0)
      position = GetStartOffset(axis, totalPreferredSize - paddingAlong);
    else
      itemFlexibleMultiplier = surplus / totalFlex;
  }
  // How far children grow from minimum towards preferred size. With totals of 100 and 200 and a
  // size of 150 it is 0.5, so each child stands halfway. Equal totals are left out because they
  // would divide by zero.
  float minMaxLerp = 0;
  if (totalMinimum != totalPreferredSize)
    minMaxLerp =
        std::clamp((size - totalMinimum) / (totalPreferredSize - totalMinimum), 0.0f, 1.0f);
  for (RectTransform* child : rectChildren) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    // At most one part beyond the minimum is partial: flexible space is handed out only once the
    // preferred total fits. A surplus of 100 over shares 1 and 3 gives a multiplier of 25, so the
    // children get 25 and 75 more.
    const float childSize =
        min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignmentOnAxis;
      SetChildAlongAxis(*child, axis, position + offsetInCell);
    }
    // Advances by the slot, not by the child's own size, so an uncontrolled child still takes up
    // its whole share.
    position += childSize + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Must come first: `CalcAlongAxis` would otherwise sum over the children of the previous layout.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// Grids ------------------------------------------------------------------------------------------

#define CF_SETTER(Type, Name, field)            \
  void GridLayoutGroup::Set##Name(Type value) { \
    field = value;                              \
    MarkDirty();                                \
  }
CF_SETTER(glm::vec2, CellSize, cellSize)
CF_SETTER(glm::vec2, Spacing, spacing)
CF_SETTER(Corner, StartCorner, startCorner)
CF_SETTER(Axis, StartAxis, startAxis)
CF_SETTER(Constraint, Constraint, constraint)
CF_SETTER(int, ConstraintCount, constraintCount)
#undef CF_SETTER

namespace {
// Rounds up, but lets a quotient that float error put just above a whole number stay there: 7 / 3
// gives 3, while 2.0001 gives 2.
int CeilCount(float value) { return static_cast<int>(std::ceil(value - 0.001f)); }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(rectChildren.size());
  // A count of zero or less is treated as one, which also keeps the divisions by it valid.
  const int fixed = std::max(constraintCount, 1);
  int minColumns = 0, preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = fixed;
  } else if (constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns =
        CeilCount(static_cast<float>(count) / static_cast<float>(fixed));
  } else {
    // Without a constraint one column is enough, and the preferred count makes the grid about
    // square: 10 children give the root 3.16, hence 4 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  const float pad = static_cast<float>(padding.Horizontal());
  // A column is counted with its gap and the last gap taken off: three cells of 100 with spacing
  // 10 need 330 - 10 = 320. The -1 leaves the grid without a say on flexible size.
  SetLayoutInputForAxis(
      pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
      pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren.size());
  const int fixed = std::max(constraintCount, 1);
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = CeilCount(static_cast<float>(count) / static_cast<float>(fixed));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = fixed;
  } else {
    // The row count depends on the width, so the horizontal layout has to be in place before this
    // runs.
    const float width = Self().GetRect().width;
    // One spacing is added because the last column needs no gap after it: a width of 320 with
    // cells of 100 and spacing 10 holds 330 / 110 = 3 columns. The small addend keeps float error
    // from losing an exact fit.
    const int columns = std::max(
        1, static_cast<int>(
               std::floor((width - static_cast<float>(padding.Horizontal()) + spacing.x + 0.001f) /
                          (cellSize.x + spacing.x))));
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(columns)));
  }
  const float height = static_cast<float>(padding.Vertical()) +
                       (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCells(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCells(1); }

void GridLayoutGroup::SetCells(int axis) {
  const int count = static_cast<int>(rectChildren.size());
  // The clamps below use the child count as an upper bound, which must be at least 1.
  if (count == 0) return;
  const glm::vec2 size = Self().GetRect().Size();
  const int fixed = std::max(constraintCount, 1);
  auto fit = [&](int along) {
    const float step = cellSize[along] + spacing[along];
    if (step <= 0) return std::numeric_limits<int>::max();
    const float pad = static_cast<float>(along == 0 ? padding.Horizontal() : padding.Vertical());
    return std::max(
        1, static_cast<int>(std::floor((size[along] - pad + spacing[along] + 0.001f) / step)));
  };
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = fixed;
    cellsY = CeilCount(static_cast<float>(count) / static_cast<float>(cellsX));
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = fixed;
    cellsX = CeilCount(static_cast<float>(count) / static_cast<float>(cellsY));
  } else {
    cellsX = fit(0);
    cellsY = fit(1);
  }
  // The corner's lowest bit means right, and the next one means lower.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Only cells in use count for alignment and mirroring. Five children at three per row use 3
    // columns and 2 rows, even if the rectangle has room for more.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, CeilCount(static_cast<float>(count) / perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, CeilCount(static_cast<float>(count) / perMainAxis));
  }
  const glm::vec2 required(
      static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
      static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
  const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    // Mirrors within the used block, so filling from a right corner puts the first of three
    // columns at index 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    const float position = axis == 0 ? start.x + (cellSize.x + spacing.x) * static_cast<float>(x)
                                     : start.y + (cellSize.y + spacing.y) * static_cast<float>(y);
    // The child takes the cell size whatever its own components ask for.
    SetChildAlongAxis(*rectChildren[static_cast<size_t>(i)], axis, position, cellSize[axis]);
  }
}

}  // namespace cf
