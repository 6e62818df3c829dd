#pragma once

#include <glm/vec2.hpp>

#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace cf {

/// A bar of two images over a background that follows a progress from 0 to 1: a rise shows the
/// new part filling up (`progressNormal` grows), a fall shows the lost part shrinking
/// (`progressBonus` shrinks), over `tweenDuration` seconds of game time.
class ProgressBar final : public Component {
 public:
  static void Describe(TypeBuilder<ProgressBar>& type);

  float Progress() const { return progressValue; }
  void SetProgress(float value);
  /// Sets the bar at once, without animation.
  void ForceProgress(float value);
  float TweenDuration() const { return tweenDuration; }
  void SetTweenDuration(float seconds) { tweenDuration = seconds; }
  /// Takes the background's size as the full bar and empties it.
  void UpdateInitialSize();

  Ref<RectTransform> background;
  Ref<Image> progressBonus;
  Ref<Image> progressNormal;
  float tweenDuration = 0.2f;  ///< Seconds of game time.
  glm::vec2 initialProgressSize{0};
  float progressValue = 0;
  RoutineHandle tweenBarRoutine;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  Routine AnimateWidth(Ref<Image> image, float start, float end);
  static void SetWidth(const Ref<Image>& image, float width);
};

}  // namespace cf
