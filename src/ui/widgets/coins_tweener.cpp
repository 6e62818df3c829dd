/*
 * Counts a number up or down in a text through a routine, and pulses the icon and the text
 * alongside it with tweens. A start stops the held routine and begins another, which writes each
 * value through the same formatting as a direct update, fires the step event and waits. The pulse
 * is not tied to the steps: a flag lets a new one begin only after the last sequence has been
 * killed.
 */
#include "ui/widgets/coins_tweener.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/big_number_displayer.h"

namespace cf {

namespace {
constexpr float kBumpUpSeconds = 0.06f;
constexpr float kBumpDownSeconds = 0.14f;

TweenHandle ScaleTo(Ref<Transform> target, glm::vec3 scale, float seconds) {
  return Engine::Current().Static<TweenManager>().To<glm::vec3>(
      target.Id(), [target] { return target->LocalScale(); },
      [target](glm::vec3 value) { target->SetLocalScale(value); }, scale, seconds);
}
}  // namespace

void CoinsTweener::Describe(TypeBuilder<CoinsTweener>& type) {
  type.Named("UI.CoinsTweener")
      .Base<Component>()
      .Field("tweenCompletedEvent", &CoinsTweener::tweenCompletedEvent)
      .Field("stepCoinEvent", &CoinsTweener::stepCoinEvent)
      .Field("coinsTMText", &CoinsTweener::coinsTMText)
      .Field("coinIcon", &CoinsTweener::coinIcon)
      .Field("coinsTextSpriteIndex", &CoinsTweener::coinsTextSpriteIndex)
      .Field("coinsTweenTime", &CoinsTweener::coinsTweenTime)
      .Field("bigNumber", &CoinsTweener::bigNumber)
      .Field("bumpScale", &CoinsTweener::bumpScale)
      .Field("maxSteps", &CoinsTweener::maxSteps)
      .Field("textPrefix", &CoinsTweener::textPrefix)
      .Field("textSuffix", &CoinsTweener::textSuffix);
}

void CoinsTweener::OnCreate() {
  if (coinIcon) initialCoinIconScale = coinIcon->GetTransform().LocalScale();
}

std::string CoinsTweener::TextFor(int coins) const {
  std::string shown = textPrefix;
  shown += bigNumber ? BigNumberDisplayer::Display(coins) : std::to_string(coins);
  shown += textSuffix;
  // The sprite tag comes last, after the suffix. Index 0 is a valid sprite, so the test includes
  // it.
  if (coinsTextSpriteIndex >= 0) shown += fmt::format("<sprite={0}>", coinsTextSpriteIndex);
  return shown;
}

void CoinsTweener::ForceUpdateText(int coins) {
  if (coinsTMText) coinsTMText->SetText(TextFor(coins));
}

void CoinsTweener::StartTween(int from, int to) {
  // A count still under way would go on writing its own values over the new ones.
  counting.Stop();
  counting = StartRoutine(Count(from, to));
}

Routine CoinsTweener::Count(int from, int to) {
  ForceUpdateText(from);
  // Equal ends only write the text: neither the step event nor the completed event is raised.
  if (from == to) {
    state = STATE::IDLE;
    co_return;
  }
  state = STATE::TWEENING;
  const int delta = to - from;
  // From 0 to 25 with maxSteps 10, ten steps of 2 reach 20 and the write after the loop supplies
  // the last 5. From 0 to 3 there are three steps of 1, each waiting a third of the tween time.
  const int steps = std::min(maxSteps, std::abs(delta));
  const int increment = std::max(1, std::abs(delta) / std::max(1, maxSteps));
  const int sign = delta > 0 ? 1 : -1;
  const float wait = coinsTweenTime / static_cast<float>(std::max(1, steps));
  int value = from;
  for (int step = 0; step < steps; ++step) {
    value += increment * sign;
    ForceUpdateText(value);
    if (!isBumping) StartBump();
    stepCoinEvent.Invoke();
    co_await Seconds(wait);
  }
  // The integer division above drops the remainder, so the target is written outright. This adds
  // one step event to those of the loop.
  ForceUpdateText(to);
  stepCoinEvent.Invoke();
  state = STATE::IDLE;
  tweenCompletedEvent.Invoke(to);
}

void CoinsTweener::StartBump() {
  Ref<Transform> icon = coinIcon ? coinIcon->OwnerRef()->TransformRef() : nullptr;
  Ref<Transform> label = coinsTMText ? coinsTMText->OwnerRef()->TransformRef() : nullptr;
  if (!icon && !label) return;
  isBumping = true;
  bumpSequence = Engine::Current().Static<TweenManager>().Sequence(OwnerRef().Id());
  // Icon and text swell together, then shrink back together.
  auto phase = [&](float factor, float seconds) {
    bool first = true;
    for (auto [target, rest] :
         {std::pair{icon, initialCoinIconScale}, std::pair{label, initialCoinTextScale}}) {
      if (!target) continue;
      // The goal is a multiple of the stored rest scale, not of the current one, so repeated
      // pulses do not add up.
      TweenHandle tween = ScaleTo(target, rest * factor, seconds);
      // The first target present is appended, to start after the phase before, and the second
      // joins it. Without an icon the text must be the one appended, or its shrinking would join
      // its swelling.
      if (first)
        bumpSequence.Append(tween);
      else
        bumpSequence.Join(tween);
      first = false;
    }
  };
  phase(bumpScale, kBumpUpSeconds);
  phase(1, kBumpDownSeconds);
  const Ref<CoinsTweener> self(this);
  bumpSequence.OnKill([self] {
    if (self) self->isBumping = false;
  });
}

}  // namespace cf
