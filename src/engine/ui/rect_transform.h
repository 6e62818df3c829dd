#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rect.h"
#include "engine/scene/transform.h"

namespace cf {

/// The transform of an interface element: a rectangle placed relative to its parent's
/// rectangle. Its anchors are fractions of the parent's rectangle (0, 0 at its lower left, 1, 1 at
/// its upper right); anchors apart stretch the element with the parent. `sizeDelta` is the size
/// beyond what the anchors span, `anchoredPosition` the pivot's offset from the anchor point (the
/// anchors' rectangle at the pivot's fractions), and `pivot` the point of the rectangle that the
/// object's position marks, from (0, 0) at its lower left to (1, 1). Units are canvas units.
///
/// The object's local position stays the truth for where it is: moving or reparenting it as any
/// transform keeps the rectangle with it, and a change of the parent's rectangle moves it so that
/// its anchored position stays. Content sets "anchoredPosition" (read when the element is
/// loaded, over "position").
class RectTransform final : public Transform {
 public:
  static void Describe(TypeBuilder<RectTransform>& type);

  enum class Axis { Horizontal = 0, Vertical = 1 };

  glm::vec2 AnchorMin() const { return anchorMin; }
  void SetAnchorMin(glm::vec2 value);
  glm::vec2 AnchorMax() const { return anchorMax; }
  void SetAnchorMax(glm::vec2 value);
  glm::vec2 Pivot() const { return pivot; }
  /// Moves the pivot; the rectangle moves with it (its anchored position stays).
  void SetPivot(glm::vec2 value);
  glm::vec2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(glm::vec2 value);
  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 value);
  /// The lower-left corner from the lower-left anchor, and the upper-right from the upper-right.
  glm::vec2 OffsetMin() const;
  void SetOffsetMin(glm::vec2 value);
  glm::vec2 OffsetMax() const;
  void SetOffsetMax(glm::vec2 value);

  /// The rectangle in the object's own space: its lower-left corner is -pivot × size.
  Rect GetRect() const;
  /// Corners in world space: lower left, upper left, upper right, lower right. On a canvas that
  /// overlays the screen, world space is the screen's pixels from its lower left.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  /// Sets the size along an axis, whatever the anchors span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// The parent's rectangle (empty when the parent is no rectangle).
  Rect ParentRect() const;
  /// Whether a screen point (world space for an overlay) falls inside the rectangle.
  bool ContainsScreenPoint(glm::vec2 point) const;

  /// Sets every value at once (layout and canvases); returns whether the rectangle changed.
  bool SetLayout(glm::vec2 newAnchorMin, glm::vec2 newAnchorMax, glm::vec2 newPivot,
                 glm::vec2 newSizeDelta, glm::vec2 newAnchoredPosition);
  /// Takes up values written straight into the fields (by animators, content or the
  /// inspector) as if they had been set; the canvas does it for its rectangles each frame.
  void ApplyWrittenFields();

 protected:
  void OnAuthor() override;

 private:
  /// The anchor point that the anchored position counts from, in the parent's space.
  glm::vec2 AnchorReference(const Rect& parent) const;
  static glm::vec2 AnchorReference(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                   glm::vec2 pivot);
  void Synced();
  static Rect RectIn(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                     glm::vec2 sizeDelta);
  /// Places the object for an anchored position under the current parent rectangle.
  void PlaceAt(glm::vec2 anchored);
  /// The parent's rectangle went from `before` to `after`: keep the anchored position.
  void OnParentRectChanged(const Rect& before, const Rect& after);
  void TellChildren(const Rect& before, const Rect& after);
  void Changed();

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100};
  glm::vec2 anchoredPosition{0};  ///< As authored; the live value derives from the position.
  /// The fields as this class last set them, to tell writes from outside.
  struct Fields {
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    friend bool operator==(const Fields&, const Fields&) = default;
  };
  Fields Current() const { return {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition}; }
  Fields synced = Current();
};

}  // namespace cf
