#pragma once

#include "engine/ui/event_system.h"

namespace cf {

/// Scales the drag threshold of the event system on its object with the screen's density, so a
/// press moves as far on every screen before it turns into a drag.
class AdaptDpiDragThreshold final : public Component {
 public:
  static void Describe(TypeBuilder<AdaptDpiDragThreshold>& type);

  /// Sets the threshold for a screen of `screenDpi` dots per inch: `referencePixelDrag` scaled by
  /// `screenDpi` / `referenceDpi`, rounded to the nearest pixel, halves to the even one. An
  /// unknown density (0 or less, of the screen or the reference) keeps `referencePixelDrag`.
  void UpdatePixelDrag(float screenDpi);

  int referenceDpi = 100;        ///< The density at which the threshold is referencePixelDrag.
  float referencePixelDrag = 8;  ///< Pixels at referenceDpi.

 protected:
  void OnCreate() override;

 private:
  EventSystem& System();
};

}  // namespace cf
