/*
 * Holds the surface's current facts and a single pending resize request, which passes from
 * SetResolution to the host through TakeRequestedResolution.
 */
#include "engine/platform/screen.h"

namespace cf {

Screen::Screen(Engine& engine)
    : width(engine.Device().screenWidth),
      height(engine.Device().screenHeight),
      dpi(engine.Device().dpi) {
  SetSize(width, height, engine.Device().safeArea);
}

// A later request replaces an earlier one; a zero or negative side is ignored.
void Screen::SetResolution(int newWidth, int newHeight) {
  if (newWidth > 0 && newHeight > 0) requested = glm::ivec2(newWidth, newHeight);
}

std::optional<glm::ivec2> Screen::TakeRequestedResolution() {
  // Clearing on read hands out each request once.
  std::optional<glm::ivec2> taken = requested;
  requested.reset();
  return taken;
}

void Screen::SetSize(int newWidth, int newHeight, Rect newSafeArea) {
  width = newWidth;
  height = newHeight;
  const bool whole = newSafeArea.width <= 0 || newSafeArea.height <= 0;
  safeArea =
      whole ? Rect{0, 0, static_cast<float>(width), static_cast<float>(height)} : newSafeArea;
}

}  // namespace cf
