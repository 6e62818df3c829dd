/*
 * Runs one frame-by-frame countdown on a content object that is shown for its length.
 * StartCooldown swaps the held routine for a new one, which turns the content on, rewrites the
 * text and the fill once a frame, and turns the content off at the end. A missing content, text or
 * image is skipped by the method that would use it.
 */
#include "ui/widgets/button_cooldown.h"

#include <cmath>

#include "engine/scene/scene_object.h"

namespace cf {

void ButtonCooldown::Describe(TypeBuilder<ButtonCooldown>& type) {
  type.Named("UI.ButtonCooldown")
      .Base<Component>()
      .Field("content", &ButtonCooldown::content)
      .Field("button", &ButtonCooldown::button)
      .Field("cooldownText", &ButtonCooldown::cooldownText)
      .Field("fillImage", &ButtonCooldown::fillImage)
      .Method("StartCooldown", &ButtonCooldown::StartCooldown)
      .Method("HideCooldown", &ButtonCooldown::HideCooldown);
}

void ButtonCooldown::TakeContent() {
  // A content that is already set wins. The first child is only a fallback, and with no children
  // showing and hiding do nothing.
  if (content) return;
  const auto& children = GetTransform().Children();
  if (!children.empty() && children.front()) content = children.front()->OwnerRef();
}

void ButtonCooldown::OnAuthor() { TakeContent(); }
void ButtonCooldown::OnCreate() { TakeContent(); }
void ButtonCooldown::OnEnable() { HideCooldown(); }

void ButtonCooldown::HideCooldown() {
  if (content) content->SetActive(false);
}

void ButtonCooldown::DispCooldown() {
  if (content) content->SetActive(true);
}

void ButtonCooldown::UpdateCooldownText(std::string value) {
  if (cooldownText) cooldownText->SetText(std::move(value));
}

void ButtonCooldown::UpdateCooldownFill(float amount) {
  if (fillImage) fillImage->SetFillAmount(amount);
}

void ButtonCooldown::StartCooldown(float seconds) {
  // Two countdowns would write their texts by turns, and the first to end would hide the other.
  countdown.Stop();
  countdown = StartRoutine(Countdown(seconds));
}

Routine ButtonCooldown::Countdown(float seconds) {
  DispCooldown();
  float remaining = seconds;
  // With zero seconds the loop body never runs, so the division by seconds is not reached.
  while (remaining > 0) {
    remaining -= Engine::Current().Time().DeltaTime();
    // Of 3 seconds with 0.5 gone, 2.5 are left: the text shows 3 and the fill is about 0.83.
    UpdateCooldownText(std::to_string(static_cast<int>(std::ceil(remaining))));
    UpdateCooldownFill(remaining / seconds);
    co_await NextFrame();
  }
  HideCooldown();
}

}  // namespace cf
