/*
 * Tweens the scale of `toBump` up and back in one sequence per trigger, with ScaleTo building each
 * leg. OnCreate records the rest scale and fills in a missing target, which enabling and
 * triggering then rely on.
 */
#include "framework/bump_effect.h"

#include "engine/animation/tween_manager.h"

namespace cf {

void BumpEffect::Describe(TypeBuilder<BumpEffect>& type) {
  type.Named("Framework.Effects.BumpEffect")
      .Base<Effect>()
      .Field("bumpScale", &BumpEffect::bumpScale)
      .Field("bumpTime", &BumpEffect::bumpTime)
      .Field("toBump", &BumpEffect::toBump)
      .Field("initialScale", &BumpEffect::initialScale);
}

void BumpEffect::OnCreate() {
  // The rest scale is always the effect's own, also when it bumps another transform.
  initialScale = GetTransform().LocalScale();
  if (!toBump) toBump = Ref<Transform>(GetTransform());
}

void BumpEffect::OnEnable() {
  if (toBump) ScaleTo(initialScale, 0);
}

void BumpEffect::Trigger() {
  // Ended before the target check, so an earlier bump stops even when there is no target to start
  // a new one on.
  sequence.Kill();
  if (!toBump) return;
  TweenManager& tweens = Engine::Current().Static<TweenManager>();
  sequence = tweens.Sequence(toBump.Id());
  sequence.Append(ScaleTo(initialScale * bumpScale, bumpTime));
  sequence.Append(ScaleTo(initialScale, bumpTime));
}

TweenHandle BumpEffect::ScaleTo(glm::vec3 scale, float seconds) {
  // The callbacks capture this copy and not the effect, so a later change of `toBump` does not
  // redirect a tween already made.
  const Ref<Transform> target = toBump;
  return Engine::Current().Static<TweenManager>().To<glm::vec3>(
      target.Id(), [target] { return target->LocalScale(); },
      [target](glm::vec3 value) { target->SetLocalScale(value); }, scale, seconds);
}

}  // namespace cf
