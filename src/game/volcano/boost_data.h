#pragma once

#include <cstdint>

#include "engine/assets/asset.h"
#include "engine/particles/particle_value.h"

namespace cf::game {

/// Base of the boosts' settings.
class BoostData : public Asset {
 public:
  static void Describe(TypeBuilder<BoostData>& type);
};

/// The lava-flow boost: faster, stronger lava for a short time.
class LavaFlowBoostData final : public BoostData {
 public:
  static void Describe(TypeBuilder<LavaFlowBoostData>& type);

  /// Replaces the flow's speed modifier (velocity over lifetime) during the boost.
  ParticleValue speedModifier = 10;
  float duration = 1;  ///< Seconds of game time.
  int32_t power = 10;  ///< Hit points that one lava hit removes during the boost.
};

class ExplosionBoostData final : public BoostData {
 public:
  static void Describe(TypeBuilder<ExplosionBoostData>& type);
};

/// The earthquake boost: a shake, then a share of the ordinary buildings explode.
class EarthquakeBoostData final : public BoostData {
 public:
  static void Describe(TypeBuilder<EarthquakeBoostData>& type);

  int32_t screenShakeCount = 0;
  float screenShakeStrength = 0;
  float screenShakeSpeed = 0;       ///< Seconds of each move of the shake.
  float destructionOffsetTime = 0;  ///< Seconds of game time from the shake to the explosions.
  float destructionPercent = 0;     ///< Share of the ordinary buildings, 1 meaning all.
  int32_t additionalDestruction = 0;
  float targetInvulnerabilityDuration = 5.7f;  ///< Seconds of real time.
};

}  // namespace cf::game
