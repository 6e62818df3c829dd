/*
 * Turns the screen's density into a whole-pixel drag threshold once, at creation; a later change
 * of density takes effect only through another call of UpdatePixelDrag.
 */
#include "toolkit/adapt_dpi_drag_threshold.h"

#include <cmath>

#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

/// The nearest whole number, halves going to the even one.
int RoundHalfToEven(float value) {
  const float lower = std::floor(value);
  const float fraction = value - lower;
  // lround takes halves away from zero, so an exact half goes to the parity test instead: 12.5
  // gives 12, 13.5 gives 14.
  if (fraction != 0.5f) return static_cast<int>(std::lround(value));
  const int whole = static_cast<int>(lower);
  return whole % 2 == 0 ? whole : whole + 1;
}

}  // namespace

void AdaptDpiDragThreshold::Describe(TypeBuilder<AdaptDpiDragThreshold>& type) {
  type.Named("Drune.UI.AdaptDpiDragThreshold")
      .Base<Component>()
      .Field("referenceDpi", &AdaptDpiDragThreshold::referenceDpi)
      .Field("referencePixelDrag", &AdaptDpiDragThreshold::referencePixelDrag)
      .Method("UpdatePixelDrag", &AdaptDpiDragThreshold::UpdatePixelDrag);
}

void AdaptDpiDragThreshold::OnCreate() { UpdatePixelDrag(Screen::Of(Engine::Current()).Dpi()); }

void AdaptDpiDragThreshold::UpdatePixelDrag(float screenDpi) {
  const bool known = screenDpi > 0 && referenceDpi > 0;
  // With the default 8 pixels at 100 dpi, a 160 dpi screen gives 8 * 160 / 100 = 12.8, set as 13.
  const float pixels = known ? referencePixelDrag * screenDpi / static_cast<float>(referenceDpi)
                             : referencePixelDrag;
  System().SetPixelDragThreshold(RoundHalfToEven(pixels));
}

EventSystem& AdaptDpiDragThreshold::System() {
  Ref<EventSystem> system = GetComponent<EventSystem>();
  if (!system) system = Owner().AddComponent<EventSystem>();
  return *system;
}

}  // namespace cf
