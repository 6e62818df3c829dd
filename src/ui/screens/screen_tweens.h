#pragma once

#include <glm/glm.hpp>

#include "engine/animation/tween_handle.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

/// The few tweens the screens play, each ending with its target.
namespace cf::screens::ScreenTweens {

TweenHandle ScaleTo(const Ref<Transform>& target, glm::vec3 scale, float seconds);
TweenHandle FadeTo(const Ref<Graphic>& target, float alpha, float seconds);
TweenHandle MoveTo(const Ref<RectTransform>& target, glm::vec2 anchoredPosition, float seconds);
void SetAlpha(Graphic& target, float alpha);
/// Up to `peak` × rest and back, `out` and `back` seconds, `times` times over.
SequenceHandle Pulse(const Ref<Transform>& target, glm::vec3 rest, float peak, float out,
                     float back, int times = 1);

}  // namespace cf::screens::ScreenTweens
