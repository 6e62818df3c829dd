#pragma once

#include "engine/scene/component.h"

namespace cf {

class RectTransform;

/// What a component tells layout groups about the size its element wants, per axis: at least
/// `Min`, ideally `Preferred`, and a share `Flexible` of space left over. A negative value has no
/// say. Among the components of one element, the one of highest priority that has a say wins;
/// several of the same priority give the largest value.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  /// Runs before the sizes of an axis are read, children first.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  virtual int LayoutPriority() const { return 0; }
};

/// A component that places or sizes rectangles: its object's children (groups) or its own
/// (fitters). The horizontal pass runs for every controller before the vertical one.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

/// Sizes of an element set by hand, over what its other components say; `ignoreLayout` takes
/// the element out of its parent's layout group.
class LayoutElement final : public Component, public ILayoutElement {
 public:
  static void Describe(TypeBuilder<LayoutElement>& type);

  float MinWidth() const override { return minWidth; }
  float PreferredWidth() const override { return preferredWidth; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
  bool IgnoreLayout() const { return ignoreLayout; }

  void SetMinWidth(float value) { Set(minWidth, value); }
  void SetPreferredWidth(float value) { Set(preferredWidth, value); }
  void SetFlexibleWidth(float value) { Set(flexibleWidth, value); }
  void SetMinHeight(float value) { Set(minHeight, value); }
  void SetPreferredHeight(float value) { Set(preferredHeight, value); }
  void SetFlexibleHeight(float value) { Set(flexibleHeight, value); }
  void SetIgnoreLayout(bool value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(float& field, float value);

  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;
};

/// Sizes its own rectangle to what its content says it needs, per axis.
class ContentSizeFitter final : public Component, public ILayoutController {
 public:
  static void Describe(TypeBuilder<ContentSizeFitter>& type);

  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode HorizontalFit() const { return horizontalFit; }
  void SetHorizontalFit(FitMode mode);
  FitMode VerticalFit() const { return verticalFit; }
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  void OnEnable() override;

 private:
  void Fit(int axis, FitMode mode);

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

/// Reading the sizes that an element's components say, and rebuilding layout.
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
/// Whether some enabled LayoutElement of the element takes it out of layout.
bool IgnoresLayout(const RectTransform& rect);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
/// Runs the layout of `root` and everything below it now.
void ForceRebuildLayoutImmediate(RectTransform& root);
/// Asks for the layout of the canvas that `rect` is on to run in this frame's layout phase.
void MarkLayoutForRebuild(const RectTransform& rect);
}  // namespace LayoutRebuilder

}  // namespace cf
