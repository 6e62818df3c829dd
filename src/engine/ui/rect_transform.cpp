/*
 * Derives a rectangle from its parent's rectangle, the anchors and a size delta, and keeps the
 * transform's local position in step with it. The local position is the truth about where the
 * element is; the `anchoredPosition` field is a copy that may lag behind. `SetLayout` handles
 * changes made through setters, and `ApplyWrittenFields` those written straight into the fields,
 * found by comparing with the `synced` snapshot. Both pass a changed rectangle down to the
 * children.
 */
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_update.h"

namespace cf {

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
  type.Named("Engine.RectTransform")
      .Base<Transform>()
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

// The result is relative to the pivot, which lies at the origin. With a parent 200 wide, anchors 0
// and 1, a delta of -20 and pivot 0.5, the width is 180 and x is -90.
Rect RectTransform::RectIn(const Rect& parent, glm::vec2 min, glm::vec2 max, glm::vec2 pivot,
                           glm::vec2 sizeDelta) {
  const glm::vec2 size = (max - min) * parent.Size() + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
  if (const auto* parent = dynamic_cast<const RectTransform*>(Parent().Get()))
    return parent->GetRect();
  return {};
}

// Nothing is cached: each call walks up through the parents that have rectangles.
Rect RectTransform::GetRect() const {
  return RectIn(ParentRect(), anchorMin, anchorMax, pivot, sizeDelta);
}

// The point in the parent's space from which the anchored position is measured. For a parent from
// -100 to 100 with anchors 0.25 and 0.75, the ends are -50 and 50, and pivot 0.5 gives 0.
glm::vec2 RectTransform::AnchorReference(const Rect& parent, glm::vec2 min, glm::vec2 max,
                                         glm::vec2 pivot) {
  const glm::vec2 low = parent.Min() + min * parent.Size();
  const glm::vec2 high = parent.Min() + max * parent.Size();
  return glm::mix(low, high, pivot);
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
  return AnchorReference(parent, anchorMin, anchorMax, pivot);
}

void RectTransform::Synced() { synced = Current(); }

void RectTransform::ApplyWrittenFields() {
  const Fields now = Current();
  if (now == synced) {
    // Moved as a plain transform: the field follows.
    anchoredPosition = synced.anchoredPosition = AnchoredPosition();
    return;
  }
  const Rect parent = ParentRect();
  const Rect before =
      RectIn(parent, synced.anchorMin, synced.anchorMax, synced.pivot, synced.sizeDelta);
  // A written anchored position wins. Otherwise it is worked out from the local position with the
  // old anchors, so that a move made as a plain transform is not lost.
  const glm::vec2 anchored =
      now.anchoredPosition != synced.anchoredPosition
          ? now.anchoredPosition
          : glm::vec2(LocalPosition()) -
                AnchorReference(parent, synced.anchorMin, synced.anchorMax, synced.pivot);
  PlaceAt(anchored);
  const Rect after = GetRect();
  if (before != after) TellChildren(before, after);
  Synced();
  Changed();
}

glm::vec2 RectTransform::AnchoredPosition() const {
  return glm::vec2(LocalPosition()) - AnchorReference(ParentRect());
}

// Uses the current anchors and pivot, so these must be set before the call. The local z is kept.
void RectTransform::PlaceAt(glm::vec2 anchored) {
  const glm::vec2 at = anchored + AnchorReference(ParentRect());
  const glm::vec3 local = LocalPosition();
  if (local.x != at.x || local.y != at.y) SetLocalPosition({at, local.z});
  anchoredPosition = anchored;
  Synced();
}

void RectTransform::OnAuthor() { PlaceAt(anchoredPosition); }

bool RectTransform::SetLayout(glm::vec2 newMin, glm::vec2 newMax, glm::vec2 newPivot,
                              glm::vec2 newSizeDelta, glm::vec2 newAnchored) {
  // Read from the local position, as the field may be out of date after a plain move.
  const glm::vec2 anchoredBefore = AnchoredPosition();
  if (newMin == anchorMin && newMax == anchorMax && newPivot == pivot &&
      newSizeDelta == sizeDelta && newAnchored == anchoredBefore)
    return false;
  const bool reshaped =
      newMin != anchorMin || newMax != anchorMax || newPivot != pivot || newSizeDelta != sizeDelta;
  // Has to be taken before the fields change. A pure move leaves the rectangle equal, since it is
  // relative to the pivot, and the children are not told.
  const Rect before = GetRect();
  anchorMin = newMin;
  anchorMax = newMax;
  pivot = newPivot;
  sizeDelta = newSizeDelta;
  PlaceAt(newAnchored);
  const Rect after = GetRect();
  if (before != after) TellChildren(before, after);
  // Only a change of shape can change a layout; a move alone cannot.
  if (reshaped) Changed();
  return true;
}

// The single setters keep the other values, including the anchored position, so new anchors may
// move or resize the rectangle on screen.
void RectTransform::SetAnchorMin(glm::vec2 value) {
  SetLayout(value, anchorMax, pivot, sizeDelta, AnchoredPosition());
}
void RectTransform::SetAnchorMax(glm::vec2 value) {
  SetLayout(anchorMin, value, pivot, sizeDelta, AnchoredPosition());
}
void RectTransform::SetPivot(glm::vec2 value) {
  SetLayout(anchorMin, anchorMax, value, sizeDelta, AnchoredPosition());
}
void RectTransform::SetSizeDelta(glm::vec2 value) {
  SetLayout(anchorMin, anchorMax, pivot, value, AnchoredPosition());
}
void RectTransform::SetAnchoredPosition(glm::vec2 value) {
  SetLayout(anchorMin, anchorMax, pivot, sizeDelta, value);
}

// The offsets are the distances of the lower left and upper right corners from their anchors. A
// delta of 100, pivot 0.5 and anchored position 30 give -20 and 80.
glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
glm::vec2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + sizeDelta * (glm::vec2(1) - pivot);
}

// Keeps the opposite corner in place. With offsets -20 and 80, setting the lower one to 0 gives
// size 80 and anchored position 40.
void RectTransform::SetOffsetMin(glm::vec2 value) {
  const glm::vec2 max = OffsetMax();
  const glm::vec2 size = max - value;
  SetLayout(anchorMin, anchorMax, pivot, size, value + size * pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
  const glm::vec2 min = OffsetMin();
  const glm::vec2 size = value - min;
  SetLayout(anchorMin, anchorMax, pivot, size, min + size * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  glm::vec2 delta = sizeDelta;
  // Takes off what the anchors already span: a size of 150 in a parent of 200 with anchors 0 and
  // 0.5 needs a delta of 50.
  delta[i] = size - ParentRect().Size()[i] * (anchorMax[i] - anchorMin[i]);
  SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  const Rect rect = GetRect();
  const glm::mat4& world = LocalToWorld();
  auto at = [&](float x, float y) { return glm::vec3(world * glm::vec4(x, y, 0, 1)); };
  const glm::vec2 min = rect.Min(), max = rect.Max();
  // Clockwise from the lower left, in local axes.
  return {at(min.x, min.y), at(min.x, max.y), at(max.x, max.y), at(max.x, min.y)};
}

// Takes the point as a world position at z 0 and ignores the local z. Points on the edges count as
// inside.
bool RectTransform::ContainsScreenPoint(glm::vec2 point) const {
  const glm::vec3 local = InverseTransformPoint(glm::vec3(point, 0));
  const Rect rect = GetRect();
  return local.x >= rect.x && local.y >= rect.y && local.x <= rect.x + rect.width &&
         local.y <= rect.y + rect.height;
}

void RectTransform::OnParentRectChanged(const Rect& parentBefore, const Rect& parentAfter) {
  const Rect before = RectIn(parentBefore, anchorMin, anchorMax, pivot, sizeDelta);
  // Moves by as much as the anchor point moved, which keeps the anchored position the same. The
  // parent must already have its new rectangle, as `GetRect` below reads it.
  const glm::vec2 shift = AnchorReference(parentAfter) - AnchorReference(parentBefore);
  if (shift != glm::vec2(0)) {
    const glm::vec3 local = LocalPosition();
    SetLocalPosition({glm::vec2(local) + shift, local.z});
  }
  const Rect after = GetRect();
  // The walk down ends at a rectangle that keeps its size, such as one whose anchors coincide.
  if (before != after) {
    TellChildren(before, after);
    Changed();
  }
}

void RectTransform::TellChildren(const Rect& before, const Rect& after) {
  for (const Ref<Transform>& child : Children())
    if (auto* rect = dynamic_cast<RectTransform*>(child.Get()))
      rect->OnParentRectChanged(before, after);
}

void RectTransform::Changed() { CanvasUpdate::RectChanged(*this); }

}  // namespace cf
