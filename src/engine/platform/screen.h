#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/rect.h"

namespace cf {

enum class ScreenOrientation { Portrait, Landscape };

/// The drawing surface as the game sees it now: its size in pixels, density and safe area. It
/// starts from the engine's device facts; the host updates it when the window changes. Reached as
/// `Screen::Of(engine)`; main thread only.
class Screen {
 public:
  explicit Screen(Engine& engine);

  static Screen& Of(Engine& engine) { return engine.Static<Screen>(); }

  int Width() const { return width; }
  int Height() const { return height; }
  glm::ivec2 Size() const { return {width, height}; }
  /// Dots per inch; 0 when the device does not say.
  float Dpi() const { return dpi; }
  /// The part of the screen free of notches and rounded corners, in pixels from the bottom left.
  Rect SafeArea() const { return safeArea; }
  ScreenOrientation Orientation() const {
    return height >= width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
  }

  /// Asks for a drawing surface of this size; the host applies it (a window resizes) and reports
  /// the size it got through `SetSize`.
  void SetResolution(int newWidth, int newHeight);
  /// The size last asked for and not yet applied by the host.
  std::optional<glm::ivec2> TakeRequestedResolution();

  /// The host's report of the surface: its size in pixels and its safe area (empty: all of it).
  void SetSize(int newWidth, int newHeight, Rect newSafeArea = {});
  void SetDpi(float newDpi) { dpi = newDpi; }

 private:
  int width;
  int height;
  float dpi;
  Rect safeArea;
  std::optional<glm::ivec2> requested;
};

}  // namespace cf
