/*
 * Counts how many corners of an interface rectangle fall on the screen, derives the visibility
 * checks from that count, and moves single edges through the rectangle's offsets. Each setter
 * reads the current offset and rewrites one component, so the other edge held in the same offset
 * stays put.
 */
#include "toolkit/rect_transform_extensions.h"

#include "engine/core/engine.h"
#include "engine/platform/screen.h"

namespace cf::DruneRectTrasformExtensions {

int CountCornersVisibleFrom(const Ref<RectTransform>& rectTransform, const Ref<Camera>& camera) {
  (void)camera;
  const RectTransform* rect = rectTransform.Get();
  if (!rect) return 0;
  const Screen& screen = Screen::Of(Engine::Current());
  const Rect onScreen{0, 0, static_cast<float>(screen.Width()),
                      static_cast<float>(screen.Height())};
  int visible = 0;
  // Only x and y are compared; a corner's depth plays no part.
  for (const glm::vec3& corner : rect->GetWorldCorners())
    if (onScreen.Contains({corner.x, corner.y})) ++visible;
  return visible;
}

bool IsVisibleFrom(const Ref<RectTransform>& rectTransform, const Ref<Camera>& camera) {
  return CountCornersVisibleFrom(rectTransform, camera) > 0;
}

bool IsVisible(const Ref<RectTransform>& rectTransform) {
  return IsVisibleFrom(rectTransform, Camera::Main());
}

bool IsFullyVisibleFrom(const Ref<RectTransform>& rectTransform, const Ref<Camera>& camera) {
  // An absent rectangle counts 0 corners, so it is neither visible nor fully visible.
  return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool IsFullyVisible(const Ref<RectTransform>& rectTransform) {
  return IsFullyVisibleFrom(rectTransform, Camera::Main());
}

void SetLeft(RectTransform& rectTransform, float left) {
  rectTransform.SetOffsetMin({left, rectTransform.OffsetMin().y});
}

void SetRight(RectTransform& rectTransform, float right) {
  // Offsets grow to the right, so an inset from the right edge is stored negated: 20 becomes -20.
  rectTransform.SetOffsetMax({-right, rectTransform.OffsetMax().y});
}

void SetTop(RectTransform& rectTransform, float top) {
  rectTransform.SetOffsetMax({rectTransform.OffsetMax().x, -top});
}

void SetBottom(RectTransform& rectTransform, float bottom) {
  rectTransform.SetOffsetMin({rectTransform.OffsetMin().x, bottom});
}

}  // namespace cf::DruneRectTrasformExtensions
