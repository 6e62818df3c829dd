/*
 * Keeps a control's tint in step with its state. Pointer handlers only set two flags; each update
 * derives the state from them and from interactability, and fades the target graphic towards that
 * state's tint. Because the state is worked out afresh, changes to the colours or to a canvas
 * group are picked up without any notification. Button adds a click event on top.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace cf {

void ColorBlock::Describe(TypeBuilder<ColorBlock>& type) {
  type.Named("Engine.ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::Describe(TypeBuilder<Selectable>& type) {
  type.Named("Engine.Selectable")
      .Base<Component>()
      .Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("colors", &Selectable::colors);
}

void Button::Describe(TypeBuilder<Button>& type) {
  type.Named("Engine.Button").Base<Selectable>().Field("onClick", &Button::onClick);
}

void Selectable::OnCreate() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnFirstFrame() {
  // A graphic added after the selectable still becomes its target.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Equal ends make the fade already complete, so an enabled control starts in its state's tint
  // without fading in.
  fadeFrom = fadeTo = TintFor(CurrentState());
  fadeTime = colors.fadeDuration;
}

void Selectable::OnDisable() {
  // Clearing the flags means a control that is enabled again isn't highlighted until the pointer
  // enters anew.
  pointerInside = pointerDown = false;
  if (Graphic* graphic = targetGraphic.Get()) graphic->SetTint(glm::vec4(1));
}

void Selectable::SetInteractable(bool value) { interactable = value; }

void Selectable::SetTargetGraphic(Ref<Graphic> graphic) {
  // The old graphic gets no more updates from here, so its tint is put back to white; the new one
  // is tinted at the next update.
  if (Graphic* old = targetGraphic.Get()) old->SetTint(glm::vec4(1));
  targetGraphic = std::move(graphic);
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::EffectOn(Owner()).interactable;
}

// Disabled outranks the pointer. Dragging out while pressing gives Normal, and coming back before
// release gives Pressed again, as pointerDown survives the exit.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown && pointerInside) return State::Pressed;
  if (pointerInside) return State::Highlighted;
  return State::Normal;
}

glm::vec4 Selectable::TintFor(State state) const {
  if (transition != Transition::ColorTint) return glm::vec4(1);
  const glm::vec4 tint = state == State::Disabled      ? colors.disabledColor
                         : state == State::Pressed     ? colors.pressedColor
                         : state == State::Highlighted ? colors.highlightedColor
                                                       : colors.normalColor;
  // The multiplier scales alpha along with the colour.
  return tint * colors.colorMultiplier;
}

void Selectable::OnUpdate() {
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) return;
  const glm::vec4 wanted = TintFor(CurrentState());
  if (wanted != fadeTo) {
    // Starting from the tint now displayed keeps a fade that is interrupted halfway from jumping.
    fadeFrom = graphic->Tint();
    fadeTo = wanted;
    fadeTime = 0;
  }
  fadeTime += static_cast<float>(Engine::Current().Time().UnscaledDeltaTime());
  // With a fade of 0.1 s, 0.025 s after going from 1 to 0.78 the tint is 1 - 0.22 × 0.25 = 0.945.
  // A duration of zero or less gives the new tint at once.
  const float t = colors.fadeDuration > 0 ? std::min(fadeTime / colors.fadeDuration, 1.0f) : 1.0f;
  graphic->SetTint(fadeFrom + (fadeTo - fadeFrom) * t);
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside = false; }
void Selectable::OnPointerDown(PointerEventData&) { pointerDown = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown = false; }

void Button::OnPointerClick(PointerEventData&) {
  if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace cf
