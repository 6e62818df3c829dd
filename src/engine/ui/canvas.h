#pragma once

#include <glm/vec2.hpp>

#include "engine/core/rect.h"
#include "engine/scene/component.h"

namespace cf {

class RectTransform;

/// The root of an interface drawn over the screen, after every camera. Its rectangle covers the
/// screen: its object stands at the screen's middle, scaled by the scale factor (see
/// CanvasScaler), so that its world space is the screen's pixels from the lower left and its own
/// units are canvas units. Canvases draw in order of `sortingOrder`, lower first; the higher one
/// is on top for pointer hits too. A canvas below another canvas's object is part of that one.
class Canvas final : public Component {
 public:
  static void Describe(TypeBuilder<Canvas>& type);

  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }
  /// Screen pixels to a canvas unit.
  float ScaleFactor() const { return scaleFactor; }
  /// The screen's pixels that the canvas covers.
  Rect PixelRect() const;
  /// Whether no canvas stands above it.
  bool IsRootCanvas() const;
  RectTransform& GetRectTransform() const;

  /// Asks for the layout of the canvas to run again in this frame's layout phase.
  void MarkLayoutDirty() { layoutDirty = true; }
  bool IsLayoutDirty() const { return layoutDirty; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasUpdate;
  /// Fits the root rectangle to the screen and the scale factor; true when either changed.
  bool FitToScreen();

  int sortingOrder = 0;
  float scaleFactor = 1;
  glm::ivec2 fittedScreen{0};
  bool layoutDirty = true;
};

/// How a canvas's units follow the window: one unit a pixel times `scaleFactor`, or scaled so that
/// the reference resolution fills the screen, matching its width (0), its height (1) or a blend
/// of both in between, in log space.
class CanvasScaler final : public Component {
 public:
  static void Describe(TypeBuilder<CanvasScaler>& type);

  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode UiScaleMode() const { return uiScaleMode; }
  void SetUiScaleMode(ScaleMode mode) { uiScaleMode = mode; }
  glm::vec2 ReferenceResolution() const { return referenceResolution; }
  void SetReferenceResolution(glm::vec2 resolution) { referenceResolution = resolution; }
  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match) { matchWidthOrHeight = match; }
  float ConstantScaleFactor() const { return scaleFactor; }
  void SetConstantScaleFactor(float factor) { scaleFactor = factor; }
  /// Canvas units that a sprite's pixel takes at a sprite's pixels-per-unit of 100.
  float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }

  /// The scale factor for a screen of this many pixels.
  float ScaleFactorFor(glm::vec2 screen) const;

 private:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  ///< 0: width, 1: height.
  float scaleFactor = 1;         ///< For the constant pixel size.
  float referencePixelsPerUnit = 100;
};

/// Alpha and input for a part of the interface: `alpha` multiplies down the hierarchy (up to a
/// group that ignores its parents), and a group that does not block raycasts or is not
/// interactable makes everything below it so.
class CanvasGroup final : public Component {
 public:
  static void Describe(TypeBuilder<CanvasGroup>& type);

  float Alpha() const { return alpha; }
  void SetAlpha(float value) { alpha = value; }
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

  /// What the groups above and on `object` allow, walking up to the first that ignores its
  /// parents.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const SceneObject& object);

 private:
  float alpha = 1;  ///< 0 to 1.
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace cf
