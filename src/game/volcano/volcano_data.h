#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/template.h"

namespace cf::game {

/// The timings of a volcano's eruption cycle, in seconds of game time, and the coin pop-up shown
/// for each destroyed building.
class VolcanoData final : public Asset {
 public:
  static void Describe(TypeBuilder<VolcanoData>& type);

  float smokeTime = 2;                   ///< Smoke before the eruption.
  float eruptionTime = 1;                ///< The eruption before the lava rises.
  float lavaElevationTime = 2;           ///< The lava's rise in the crater, and its fall.
  float lavaDecreaseTime = 5;            ///< From the win to the lava's fall.
  float sleepTime = 5;                   ///< From the lava's fall to sleep.
  Ref<Template> coinsPopEffectTemplate;  ///< Its root carries the coin pop-up.
};

}  // namespace cf::game
