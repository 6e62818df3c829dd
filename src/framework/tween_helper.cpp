/*
 * Plays a brief scale pulse on a transform. The scalar overloads turn their arguments into a
 * vector rest scale and hand over to the last overload, which appends an outward step and a return
 * step to one sequence. Both steps read and write the local scale through a captured reference.
 */
#include "framework/tween_helper.h"

#include "engine/animation/tween_manager.h"
#include "engine/core/engine.h"

namespace cf::TweenHelper {

namespace {
constexpr float kOutSeconds = 0.03f;
constexpr float kBackSeconds = 0.07f;

TweenHandle ScaleTo(TweenManager& tweens, Ref<Transform> target, glm::vec3 scale, float seconds) {
  return tweens.To<glm::vec3>(
      target.Id(), [target] { return target->LocalScale(); },
      [target](glm::vec3 value) { target->SetLocalScale(value); }, scale, seconds);
}
}  // namespace

SequenceHandle BumpTween(Transform& toBump, float bumpScale) {
  // The rest scale is read at the call, so the bump returns to whatever scale is in force at that
  // moment.
  return BumpTween(toBump, toBump.LocalScale(), bumpScale);
}

SequenceHandle BumpTween(Transform& toBump, float initialScale, float bumpScale) {
  return BumpTween(toBump, glm::vec3(initialScale), bumpScale);
}

SequenceHandle BumpTween(Transform& toBump, glm::vec3 initialScale, float bumpScale) {
  TweenManager& tweens = Engine::Current().Static<TweenManager>();
  const Ref<Transform> target(toBump);
  SequenceHandle sequence = tweens.Sequence(target.Id());
  // With a rest scale of 2 and a `bumpScale` of 1.2 this step goes to 2.4 and the next one returns
  // to 2.
  sequence.Append(ScaleTo(tweens, target, initialScale * bumpScale, kOutSeconds));
  sequence.Append(ScaleTo(tweens, target, initialScale, kBackSeconds));
  return sequence;
}

}  // namespace cf::TweenHelper
