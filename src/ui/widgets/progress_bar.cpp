/*
 * Shows a progress value as the widths of two images laid over each other. SetProgress moves one
 * image to the new width at once and lets AnimateWidth bring the other after it; tweenBarRoutine
 * holds that one animation. The widths are shares of initialProgressSize, so UpdateInitialSize has
 * to run before a progress can show.
 */
#include "ui/widgets/progress_bar.h"

#include <glm/common.hpp>

#include "engine/scene/scene_object.h"

namespace cf {

void ProgressBar::Describe(TypeBuilder<ProgressBar>& type) {
  type.Named("UI.ProgressBar")
      .Base<Component>()
      .Field("background", &ProgressBar::background)
      .Field("progressBonus", &ProgressBar::progressBonus)
      .Field("progressNormal", &ProgressBar::progressNormal)
      .Field("tweenDuration", &ProgressBar::tweenDuration)
      .Method("ForceProgress", &ProgressBar::ForceProgress);
}

void ProgressBar::OnCreate() { UpdateInitialSize(); }
void ProgressBar::OnFirstFrame() { UpdateInitialSize(); }

void ProgressBar::UpdateInitialSize() {
  if (!background) return;
  const glm::vec2 size = background->GetRect().Size();
  for (const Ref<Image>& image : {progressBonus, progressNormal}) {
    if (!image) continue;
    Ref<RectTransform> rect = image->GetComponent<RectTransform>();
    if (!rect) continue;
    rect->SetLayout(glm::vec2(0, 0.5f), glm::vec2(0, 0.5f), glm::vec2(0, 0.5f), size, glm::vec2(0));
  }
  // Stored before SetProgress, which multiplies by it.
  initialProgressSize = size;
  SetProgress(0);
}

void ProgressBar::SetWidth(const Ref<Image>& image, float width) {
  if (!image) return;
  if (Ref<RectTransform> rect = image->GetComponent<RectTransform>())
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}

// With a full width of 200, a rise from 0.25 to 0.75 puts the bonus image at 150 and grows the
// normal one from 50 to 150. The fall back puts the normal image at 50 and shrinks the bonus one
// from 150 to 50. The value is not clamped.
void ProgressBar::SetProgress(float value) {
  const float full = initialProgressSize.x;
  const float previous = progressValue;
  tweenBarRoutine.Stop();
  if (value > previous) {
    SetWidth(progressBonus, full * value);
    tweenBarRoutine = StartRoutine(AnimateWidth(progressNormal, full * previous, full * value));
  } else {
    SetWidth(progressNormal, full * value);
    tweenBarRoutine = StartRoutine(AnimateWidth(progressBonus, full * previous, full * value));
  }
  progressValue = value;
}

void ProgressBar::ForceProgress(float value) {
  tweenBarRoutine.Stop();
  SetWidth(progressNormal, initialProgressSize.x * value);
  SetWidth(progressBonus, 0);
  progressValue = value;
}

Routine ProgressBar::AnimateWidth(Ref<Image> image, float start, float end) {
  float t = 0;
  while (t < 1) {
    SetWidth(image, glm::mix(start, end, t));
    t += Engine::Current().Time().DeltaTime() / tweenDuration;
    co_await EndOfFrame();
  }
  // The loop ends once t reaches 1 without drawing that step, so the exact end width is set here.
  SetWidth(image, end);
}

}  // namespace cf
