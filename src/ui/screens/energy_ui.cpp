/*
 * Keeps the energy meter in step with the energy manager and floats the amount of a change played
 * with effects. Both components subscribe to the manager's static events at their first frame, so
 * control enters through the handlers. On a refill event the meter rereads the count and the top
 * from the manager and ignores the amount passed, while the floating text uses that amount and
 * never asks the manager. The countdown text follows a separate update event.
 */
#include "ui/screens/energy_ui.h"

#include <fmt/format.h>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/time_utils.h"
#include "startup/injection.h"
#include "ui/screens/screen_tweens.h"

namespace cf::screens {

using game::EnergyManager;

void EnergyUI::Describe(TypeBuilder<EnergyUI>& type) {
  type.Named("UI.EnergyUI")
      .Base<Component>()
      .Field("energyManager", &EnergyUI::energyManager, Dependency{})
      .Field("progressBar", &EnergyUI::progressBar)
      .Field("energyIcon", &EnergyUI::energyIcon)
      .Field("energyText", &EnergyUI::energyText)
      .Field("refillText", &EnergyUI::refillText);
}

void EnergyUI::OnCreate() {
  // Taken before any pulse runs: Show puts the icon back to this scale, which need not be 1.
  if (energyIcon) iconScale = energyIcon->LocalScale();
}

void EnergyUI::OnFirstFrame() {
  // Has to come before Show(false), which returns at once without a manager.
  if (!energyManager)
    energyManager = World::Of(Engine::Current()).FindObjectOfType<EnergyManager>();
  EnergyManager::Events& events = EnergyManager::Static();
  events.energyRefillEvent.Add(this, &EnergyUI::OnRefill);
  events.energyUpdateEvent.Add(this, &EnergyUI::OnUpdate);
  events.noEnoughEnergyEvent.Add(this, &EnergyUI::OnRefused);
  Show(false);
}

void EnergyUI::OnDestroy() {
  // While quitting, the static events are left alone. Otherwise they must let go of this object,
  // or they would go on calling a destroyed display.
  if (Engine::Current().IsQuitting()) return;
  EnergyManager::Events& events = EnergyManager::Static();
  events.energyRefillEvent.RemoveAll(this);
  events.energyUpdateEvent.RemoveAll(this);
  events.noEnoughEnergyEvent.RemoveAll(this);
}

void EnergyUI::Show(bool effects) {
  if (!energyManager) return;
  const int32_t energy = energyManager->Energy();
  const int32_t top = energyManager->MaxEnergy();
  if (energyText) energyText->SetText(fmt::format("{}/{}", energy, top));
  // 3 of 5 gives 0.6; a top of 0 gives 0 instead of a division by zero. Energy above the top is
  // not clamped here.
  const float share = top > 0 ? static_cast<float>(energy) / static_cast<float>(top) : 0.0f;
  if (effects) {
    if (energyIcon) {
      Engine::Current().Static<TweenManager>().KillAll(energyIcon.Id());
      // A pulse killed halfway leaves the icon enlarged, so the scale is restored before the next
      // one starts.
      energyIcon->SetLocalScale(iconScale);
      ScreenTweens::Pulse(energyIcon, iconScale, BUMP_SCALE, 0.06f, 0.14f);
    }
    if (progressBar) progressBar->SetProgress(share);
  } else if (progressBar) {
    progressBar->ForceProgress(share);
  }
  // Show can hide the countdown but not bring it back; that is left to OnUpdate.
  if (refillText && energyManager->IsMaxEnergy()) refillText->Owner().SetActive(false);
}

void EnergyUI::OnRefill(int32_t delta, bool effects) {
  (void)delta;
  Show(effects);
}

void EnergyUI::OnUpdate(int64_t remaining) {
  if (!refillText) return;
  if (energyManager && energyManager->IsMaxEnergy()) {
    refillText->Owner().SetActive(false);
    return;
  }
  refillText->Owner().SetActive(true);
  refillText->SetText(TimeUtils::TimeFormater(static_cast<int32_t>(remaining), true));
}

void EnergyUI::OnRefused() {
  const Ref<Transform> display(GetTransform());
  Engine::Current().Static<TweenManager>().KillAll(display.Id());
  SequenceHandle shake = Engine::Current().Static<TweenManager>().Sequence(display.Id());
  shake.Append(ScreenTweens::ScaleTo(display, glm::vec3(1.2f), 0.1f));
  shake.Append(ScreenTweens::ScaleTo(display, glm::vec3(1), 0.05f));
}

void EnergyDelta::Describe(TypeBuilder<EnergyDelta>& type) {
  type.Named("UI.EnergyDelta")
      .Base<Component>()
      .Field("downDistance", &EnergyDelta::downDistance)
      .Field("coinsDeltaText", &EnergyDelta::coinsDeltaText);
}

void EnergyDelta::OnFirstFrame() {
  // The resting place is read before a float can move the text, since every later float starts
  // from it.
  if (coinsDeltaText)
    if (Ref<RectTransform> rect = coinsDeltaText->GetComponent<RectTransform>())
      restPosition = rect->AnchoredPosition();
  EnergyManager::Static().energyRefillEvent.Add(this, &EnergyDelta::OnRefill);
  if (coinsDeltaText) coinsDeltaText->Owner().SetActive(false);
}

void EnergyDelta::OnDestroy() {
  if (!Engine::Current().IsQuitting()) EnergyManager::Static().energyRefillEvent.RemoveAll(this);
}

void EnergyDelta::OnRefill(int32_t delta, bool effects) {
  if (!effects || !coinsDeltaText) return;
  Ref<RectTransform> rect = coinsDeltaText->GetComponent<RectTransform>();
  coinsDeltaText->Owner().SetActive(true);
  TweenManager& tweens = Engine::Current().Static<TweenManager>();
  tweens.KillAll(coinsDeltaText.Id());
  if (rect) {
    // The move is keyed by the rect and the fade by the text, so a new change has to kill both.
    tweens.KillAll(rect.Id());
    rect->SetAnchoredPosition(restPosition);
    ScreenTweens::MoveTo(rect, restPosition - glm::vec2(0, downDistance), 0.5f);
  }
  ScreenTweens::SetAlpha(*coinsDeltaText, 1);
  // The text sinks during the first half second and fades during the next, so it is gone after one
  // second.
  ScreenTweens::FadeTo(Ref<Graphic>(coinsDeltaText), 0, 0.5f).SetDelay(0.5f);
  // A loss brings its own minus sign: 5 shows as "+5", -1 as "-1".
  coinsDeltaText->SetText(delta > 0 ? fmt::format("<sprite=0>+{}", delta)
                                    : fmt::format("<sprite=0>{}", delta));
}

}  // namespace cf::screens
