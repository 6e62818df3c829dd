#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/bound_event.h"
#include "engine/scene/component.h"
#include "engine/ui/event_system.h"

namespace cf {

class Graphic;

/// The tints of a selectable's target graphic in each state; they multiply its colour.
struct ColorBlock {
  glm::vec4 normalColor{1};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  ///< Seconds of real time.
  static void Describe(TypeBuilder<ColorBlock>& type);
};

/// Base of interface controls that the pointer works: it is interactable or not (also through
/// canvas groups above it), and tints its target graphic as the pointer is over it or presses
/// it.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  static void Describe(TypeBuilder<Selectable>& type);

  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  /// Interactable, and every canvas group above lets it be.
  bool IsInteractable() const;
  Ref<Graphic> TargetGraphic() const { return targetGraphic; }
  void SetTargetGraphic(Ref<Graphic> graphic);
  const ColorBlock& Colors() const { return colors; }
  void SetColors(const ColorBlock& block) { colors = block; }
  State CurrentState() const;

  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;
  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  glm::vec4 TintFor(State state) const;

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  bool pointerInside = false;
  bool pointerDown = false;
  glm::vec4 fadeFrom{1};
  glm::vec4 fadeTo{1};
  float fadeTime = 0;  ///< Seconds since the tint started to change.
};

/// A selectable that raises `onClick` (calls bound in content, then code listeners) when clicked
/// while interactable.
class Button final : public Selectable, public IPointerClickHandler {
 public:
  static void Describe(TypeBuilder<Button>& type);

  BoundEvent<>& OnClick() { return onClick; }
  void OnPointerClick(PointerEventData& event) override;

 private:
  BoundEvent<> onClick;
};

}  // namespace cf
