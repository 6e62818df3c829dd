/*
 * Blends graphic alphas and a rectangle's position from a start to an end by the coefficient of
 * the Tween base. Init runs the base first, then takes parameters of its own kind and records the
 * starting state, and InternalUpdate writes the blend of that state. The alpha tween keeps its
 * saved alphas from one Init to the next, so a later fade can return to the alpha first seen.
 */
#include "framework/ui_tweens.h"

#include <glm/glm.hpp>

#include "engine/scene/scene_object.h"

namespace cf {

void UIAlphaTweenParams::Describe(TypeBuilder<UIAlphaTweenParams>& type) {
  type.Named("Framework.Utils.UIAlphaTween.UIAlphaTweenParams")
      .Base<Tween::TweenParams>()
      .Field("target", &UIAlphaTweenParams::target)
      .Field("startAlpha", &UIAlphaTweenParams::startAlpha)
      .Field("destAlpha", &UIAlphaTweenParams::destAlpha)
      .Field("preserveAlpha", &UIAlphaTweenParams::preserveAlpha);
}

void UIAlphaTween::AlphaTweenable::Describe(TypeBuilder<AlphaTweenable>& type) {
  type.Named("Framework.Utils.UIAlphaTween.AlphaTweenable")
      .Field("graphicToTween", &AlphaTweenable::graphicToTween)
      .Field("startColor", &AlphaTweenable::startColor)
      .Field("endColor", &AlphaTweenable::endColor);
}

void UIAlphaTween::Describe(TypeBuilder<UIAlphaTween>& type) {
  type.Named("Framework.Utils.UIAlphaTween").Base<Tween>().Field("tweens", &UIAlphaTween::tweens);
}

float UIAlphaTween::SavedAlpha(Graphic& graphic) {
  // An alpha is recorded once and not refreshed here, so a graphic already faded to 0 by an
  // earlier run still yields the alpha it had at first.
  for (const auto& [saved, alpha] : savedAlphas)
    if (saved == Ref<Graphic>(graphic)) return alpha;
  savedAlphas.emplace_back(graphic, graphic.Color().a);
  return graphic.Color().a;
}

void UIAlphaTween::Init(const TweenParams& params) {
  Tween::Init(params);
  const auto* alpha = dynamic_cast<const UIAlphaTweenParams*>(&params);
  // Parameters of another kind have set up the base by now but leave the earlier list of graphics
  // in place.
  if (!alpha) return;
  tweens.clear();
  // The list is already empty here, so a null target leaves nothing to fade.
  if (!alpha->target) return;
  for (const Ref<Graphic>& found : alpha->target->GetComponentsInChildren<Graphic>()) {
    Graphic& graphic = *found;
    // This must come before SetColor below, or the start alpha would be recorded as the graphic's
    // own.
    const float saved = SavedAlpha(graphic);
    const glm::vec4 color = graphic.Color();
    // Take a graphic first met at alpha 0.6 with preserveAlpha on. A fade from 0 to 1 runs from 0
    // to 0.6, and a later one from 1 to 0 runs from its current alpha to 0.
    const float start = alpha->preserveAlpha && alpha->startAlpha > 0 ? color.a : alpha->startAlpha;
    const float end = alpha->preserveAlpha && alpha->destAlpha > 0 ? saved : alpha->destAlpha;
    AlphaTweenable& tween = tweens.emplace_back();
    tween.graphicToTween = found;
    tween.startColor = {glm::vec3(color), start};
    tween.endColor = {glm::vec3(color), end};
    graphic.SetColor(tween.startColor);
  }
}

void UIAlphaTween::InternalUpdate() {
  const float c = Coef();
  for (const AlphaTweenable& tween : tweens)
    if (Graphic* graphic = tween.graphicToTween.Get())
      graphic->SetColor(glm::mix(tween.startColor, tween.endColor, c));
}

void UIMoveTweenParams::Describe(TypeBuilder<UIMoveTweenParams>& type) {
  type.Named("Framework.Utils.UIMoveTween.UIMoveTweenParams")
      .Base<Tween::TweenParams>()
      .Field("target", &UIMoveTweenParams::target)
      .Field("destination", &UIMoveTweenParams::destination);
}

void UIMoveTween::Describe(TypeBuilder<UIMoveTween>& type) {
  type.Named("Framework.Utils.UIMoveTween")
      .Base<Tween>()
      .Field("target", &UIMoveTween::target)
      .Field("destination", &UIMoveTween::destination);
}

void UIMoveTween::Init(const TweenParams& params) {
  Tween::Init(params);
  const auto* move = dynamic_cast<const UIMoveTweenParams*>(&params);
  if (!move) return;
  target = move->target;
  destination = move->destination;
  // The start is fixed here once per Init. Its z is only filler for the blend, as InternalUpdate
  // writes back x and y alone.
  if (target) startPos = glm::vec3(target->AnchoredPosition(), 0);
}

void UIMoveTween::InternalUpdate() {
  RectTransform* moved = target.Get();
  // An unset destination would blend into infinities and NaN.
  if (!moved || destination == kUnsetDestination) return;
  // `startPos` stays put while UpdateDestination may change the end, so a new destination shifts
  // the point at the next update. From x = 0 at coefficient 0.5, changing the destination from 100
  // to 200 moves it from 50 to 100.
  const glm::vec3 point = glm::mix(startPos, destination, Coef());
  moved->SetAnchoredPosition({point.x, point.y});
}

}  // namespace cf
