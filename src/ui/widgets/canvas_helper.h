#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/rect.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cf {

/// Fits its canvas's child named "SafeArea" to the part of the screen that notches and rounded
/// corners leave free, and watches the screen's orientation, size and safe area: the first live
/// helper tells the changes and refits every helper when the safe area moves. Needs a canvas on
/// its object.
class CanvasHelper final : public Component {
 public:
  static void Describe(TypeBuilder<CanvasHelper>& type);

  /// This engine's shared screen watch.
  struct Watch {
    Event<> onOrientationChange;
    Event<> onResolutionChange;
    bool isLandscape = false;
    std::vector<Ref<CanvasHelper>> helpers;  ///< Live helpers, in order of creation.
    bool screenChangeVarsInitialized = false;
    ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
    glm::vec2 lastResolution{0};  ///< Pixels.
    Rect lastSafeArea;            ///< Pixels.
  };
  static Watch& Static();

  /// The first helper's canvas size, in canvas units.
  static glm::vec2 GetCanvasSize();
  /// The size of the first helper's safe area that exists, else the canvas size.
  static glm::vec2 GetSafeAreaSize();
  static bool IsLandscape() { return Static().isLandscape; }

  /// Sets the safe area's anchors to the screen's safe area; nothing without one.
  void ApplySafeArea();

  Ref<Canvas> canvas;
  Ref<RectTransform> rectTransform;
  Ref<RectTransform> safeAreaTransform;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void WatchScreen();
};

}  // namespace cf
