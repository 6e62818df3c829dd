/*
 * Covers the screen while a level loads, with animated dots under a fade. A load's start shows the
 * overlay and notes the time; its end schedules the hiding, delayed so that the overlay stays up
 * for at least `minWaitTime`. Two routine handles, one for the dots and one for the pending hide,
 * let a new load cancel what the last one left running.
 */
#include "ui/screens/loading_ui.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/coroutine_helper.h"
#include "game/levels/level_manager.h"

namespace cf {

namespace {
constexpr float kFadeSeconds = 0.2f;
constexpr float kDotSeconds = 0.1f;  ///< Game time between two steps of the dots.
constexpr int kMaxDots = 3;
}  // namespace

void LoadingUI::Describe(TypeBuilder<LoadingUI>& type) {
  type.Named("UI.LoadingUI")
      .Base<IOCBehaviour>()
      .Field("buildingText", &LoadingUI::buildingText)
      .Field("minWaitTime", &LoadingUI::minWaitTime)
      .Field("levelManager", &LoadingUI::levelManager, Dependency{})
      .Field("canvasGroup", &LoadingUI::canvasGroup);
}

void LoadingUI::OnAuthor() { canvasGroup = GetComponent<CanvasGroup>(); }

void LoadingUI::OnCreate() {
  IOCBehaviour::OnCreate();
  // Covers objects whose group was not stored by OnAuthor.
  if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
  Fade(0, 0, false);
}

void LoadingUI::DOInit() {
  if (levelManager) {
    levelManager->startLevelLoadingEvent.AddOnce(this, &LoadingUI::OnStartLoading);
    levelManager->levelLoadedEvent.AddOnce(this, &LoadingUI::OnLevelLoaded);
  }
  // The overlay comes up at once, without waiting for a start event that may already have passed.
  OnStartLoading();
}

void LoadingUI::DoDestroy() {
  if (!levelManager) return;
  levelManager->startLevelLoadingEvent.Remove(this, &LoadingUI::OnStartLoading);
  levelManager->levelLoadedEvent.Remove(this, &LoadingUI::OnLevelLoaded);
}

void LoadingUI::OnStartLoading() {
  // A load that starts while the last one is still showing takes the overlay over: the earlier
  // dots would keep writing the text, and its fade-out would uncover the city being built.
  dotsRoutine.Stop();
  hideRoutine.Stop();
  Fade(1, kFadeSeconds, true);
  // Fade sets the blocking only when it completes, so touches would get through during the 0.2
  // seconds of fading in.
  if (canvasGroup) canvasGroup->SetBlocksRaycasts(true);
  dotsRoutine = StartRoutine(Dots());
  startLoadingTime = Engine::Current().Time().Time();
}

void LoadingUI::OnLevelLoaded() {
  const float shown = Engine::Current().Time().Time() - startLoadingTime;
  // With a minimum of 2 seconds, a load that took 0.5 waits 1.5 more; one that took 3 hides
  // without further delay.
  const float wait = std::max(0.0f, minWaitTime - shown);
  Engine::Current().Logger().Info(fmt::format("WaitTime {}", wait));
  const Ref<LoadingUI> self(this);
  hideRoutine.Stop();
  hideRoutine = CoroutineHelper::ExecuteAfter(
      [self] {
        if (self) self->Hide();
      },
      wait);
}

void LoadingUI::Hide() {
  Fade(0, kFadeSeconds, false);
  dotsRoutine.Stop();
}

// `blocksWhenDone` is applied at the end of the fade, so the overlay goes on taking touches while
// it fades out.
void LoadingUI::Fade(float alpha, float seconds, bool blocksWhenDone) {
  if (!canvasGroup) return;
  TweenManager& tweens = Engine::Current().Static<TweenManager>();
  const Ref<CanvasGroup> group = canvasGroup;
  // Two fades in opposite directions would both write the alpha, so the earlier one goes first.
  tweens.KillAll(group.Id());
  tweens
      .To<float>(
          group.Id(), [group] { return group->Alpha(); },
          [group](float value) { group->SetAlpha(value); }, alpha, seconds)
      .OnComplete([group, blocksWhenDone] {
        if (group) group->SetBlocksRaycasts(blocksWhenDone);
      });
}

Routine LoadingUI::Dots() {
  // Steps 1, 2, 3, 1 and so on: 3 % 3 + 1 is 1 again. The loop has no end of its own and runs
  // until `dotsRoutine` is stopped.
  for (int dots = 1;; dots = dots % kMaxDots + 1) {
    if (buildingText)
      buildingText->SetText(kBuildingText + std::string(static_cast<size_t>(dots), '.'));
    co_await Seconds(kDotSeconds);
  }
}

}  // namespace cf
