/*
 * Describes the boosts' tuning assets to the type system, one Describe per class, with the three
 * concrete kinds built on a common asset base.
 */
#include "game/volcano/boost_data.h"

namespace cf::game {

void BoostData::Describe(TypeBuilder<BoostData>& type) {
  // Has no fields of its own; it gives the three kinds below a shared base type.
  type.Named("Game.BoostData").Base<Asset>();
}

void LavaFlowBoostData::Describe(TypeBuilder<LavaFlowBoostData>& type) {
  type.Named("Game.LavaFlowBoostData")
      .Base<BoostData>()
      .Field("speedModifier", &LavaFlowBoostData::speedModifier)
      .Field("duration", &LavaFlowBoostData::duration)
      .Field("power", &LavaFlowBoostData::power);
}

void ExplosionBoostData::Describe(TypeBuilder<ExplosionBoostData>& type) {
  // No fields here either: ExplosionSystemController runs its boost without reading any settings
  // asset.
  type.Named("Game.ExplosionBoostData").Base<BoostData>();
}

void EarthquakeBoostData::Describe(TypeBuilder<EarthquakeBoostData>& type) {
  // The shake fields are handed to the camera as they stand, while destructionPercent and
  // additionalDestruction are combined into one number of buildings.
  type.Named("Game.EarthquakeBoostData")
      .Base<BoostData>()
      .Field("screenShakeCount", &EarthquakeBoostData::screenShakeCount)
      .Field("screenShakeStrength", &EarthquakeBoostData::screenShakeStrength)
      .Field("screenShakeSpeed", &EarthquakeBoostData::screenShakeSpeed)
      .Field("destructionOffsetTime", &EarthquakeBoostData::destructionOffsetTime)
      .Field("destructionPercent", &EarthquakeBoostData::destructionPercent)
      .Field("additionalDestruction", &EarthquakeBoostData::additionalDestruction)
      .Field("targetInvulnerabilityDuration", &EarthquakeBoostData::targetInvulnerabilityDuration);
}

}  // namespace cf::game
