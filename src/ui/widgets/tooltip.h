#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/routine.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace cf {

/// A label that pops up beside an interface element at one of six anchors, as wide as its text
/// plus `widthTextSpacing` each side, with an arrow on the side facing the element, and shrinks
/// away `hideTimeout` real seconds later. Needs a rect transform and a canvas group.
class Tooltip final : public Component {
 public:
  static void Describe(TypeBuilder<Tooltip>& type);

  enum class ANCHOR {
    TOP_LEFT = 0,
    TOP_RIGHT = 1,
    TOP_CENTER = 2,
    BOTTOM_LEFT = 3,
    BOTTOM_CENTER = 4,
    BOTTOM_RIGHT = 5
  };
  /// The order of a rectangle's world corners.
  enum class CORNERS { BOTTOM_LEFT = 0, TOP_LEFT = 1, TOP_RIGHT = 2, BOTTOM_RIGHT = 3 };

  /// Shows `label` beside `parent`; nothing while it is shown or still shrinking.
  void Display(std::string label, Ref<RectTransform> parent, ANCHOR anchor);
  void Hide();
  bool Displayed() const { return displayed; }

  Ref<Text> text;
  Ref<RectTransform> bottomArrow;  ///< Under the label, for the top anchors.
  Ref<RectTransform> topArrow;     ///< Above the label, for the bottom anchors.
  float widthTextSpacing = 10;     ///< Canvas units each side of the text.
  glm::vec2 parentOffset{0};       ///< Only y: the gap to the element.
  float hideTimeout = 1;           ///< Real seconds.
  Ref<RectTransform> rectTransform;
  Ref<CanvasGroup> canvasGroup;
  RoutineHandle hideRoutine;
  bool displayed = false;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void ScaleSequence(float from, float over, float overSeconds, float to, float toSeconds,
                     bool hides);
};

/// Shows a tooltip beside its element on every touch, made from `tooltipTemplate` under its
/// canvas the first time.
class TooltipDisplayer final : public Component, public IPointerDownHandler {
 public:
  static void Describe(TypeBuilder<TooltipDisplayer>& type);

  const std::string& Text() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  void OnPointerDown(PointerEventData& event) override;

  Ref<RectTransform> targetRecTransform;  ///< Its own rectangle when not given.
  Ref<Template> tooltipTemplate;          ///< Its root carries a Tooltip.
  std::string text;
  Tooltip::ANCHOR anchor = Tooltip::ANCHOR::TOP_LEFT;
  Ref<Tooltip> tooltip;
  Ref<Canvas> parentCanvas;

 protected:
  void OnCreate() override;
};

}  // namespace cf
