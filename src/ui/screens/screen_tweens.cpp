/*
 * Builds the screens' tweens on the engine's shared TweenManager. Each tween is filed under its
 * target's id, so a caller can stop what runs on an object by that id, and it holds the target in
 * its getter and setter. Pulse is composed from ScaleTo.
 */
#include "ui/screens/screen_tweens.h"

#include "engine/animation/tween_manager.h"
#include "engine/core/engine.h"

namespace cf::screens::ScreenTweens {

namespace {
TweenManager& Tweens() { return Engine::Current().Static<TweenManager>(); }
}  // namespace

TweenHandle ScaleTo(const Ref<Transform>& target, glm::vec3 scale, float seconds) {
  return Tweens().To<glm::vec3>(
      target.Id(), [target] { return target->LocalScale(); },
      [target](glm::vec3 value) { target->SetLocalScale(value); }, scale, seconds);
}

void SetAlpha(Graphic& target, float alpha) {
  // The colour is read back first, so a fade changes the alpha and keeps the tint.
  glm::vec4 color = target.Color();
  color.a = alpha;
  target.SetColor(color);
}

TweenHandle FadeTo(const Ref<Graphic>& target, float alpha, float seconds) {
  return Tweens().To<float>(
      target.Id(), [target] { return target->Color().a; },
      [target](float value) { SetAlpha(*target, value); }, alpha, seconds);
}

TweenHandle MoveTo(const Ref<RectTransform>& target, glm::vec2 anchoredPosition, float seconds) {
  return Tweens().To<glm::vec2>(
      target.Id(), [target] { return target->AnchoredPosition(); },
      [target](glm::vec2 value) { target->SetAnchoredPosition(value); }, anchoredPosition, seconds);
}

SequenceHandle Pulse(const Ref<Transform>& target, glm::vec3 rest, float peak, float out,
                     float back, int times) {
  SequenceHandle sequence = Tweens().Sequence(target.Id());
  for (int i = 0; i < times; ++i) {
    // With `rest` 1, `peak` 1.3 and two times, the scale goes 1.3, 1, 1.3, 1. Each round ends on
    // the given `rest`, not on the scale found at the start, so a pulse begun in mid-bump still
    // finishes at the right size.
    sequence.Append(ScaleTo(target, rest * peak, out));
    sequence.Append(ScaleTo(target, rest, back));
  }
  return sequence;
}

}  // namespace cf::screens::ScreenTweens
