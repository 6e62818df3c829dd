#pragma once

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

/// Whether interface rectangles lie on the screen, and setting their edges' distances from their
/// anchors. Main thread.
namespace cf::DruneRectTrasformExtensions {

/// How many of the rectangle's four world corners lie inside the screen (0, 0, width, height):
/// 0 for an absent rectangle. Corners are taken as screen pixels, which they are on a canvas
/// that overlays the screen; the camera does not enter.
int CountCornersVisibleFrom(const Ref<RectTransform>& rectTransform, const Ref<Camera>& camera);
/// At least one corner is on the screen.
bool IsVisibleFrom(const Ref<RectTransform>& rectTransform, const Ref<Camera>& camera);
bool IsVisible(const Ref<RectTransform>& rectTransform);
/// All four corners are on the screen.
bool IsFullyVisibleFrom(const Ref<RectTransform>& rectTransform, const Ref<Camera>& camera);
bool IsFullyVisible(const Ref<RectTransform>& rectTransform);

/// The left edge `left` units right of the lower-left anchor.
void SetLeft(RectTransform& rectTransform, float left);
/// The right edge `right` units left of the upper-right anchor.
void SetRight(RectTransform& rectTransform, float right);
/// The top edge `top` units below the upper-right anchor.
void SetTop(RectTransform& rectTransform, float top);
/// The bottom edge `bottom` units above the lower-left anchor.
void SetBottom(RectTransform& rectTransform, float bottom);

}  // namespace cf::DruneRectTrasformExtensions
