/*
 * Registers the asset type with its five timings and its coin pop-up template, tying each field
 * name used in data to the member that holds it.
 */
#include "game/volcano/volcano_data.h"

namespace cf::game {

void VolcanoData::Describe(TypeBuilder<VolcanoData>& type) {
  type.Named("Game.VolcanoData")
      .Base<Asset>()
      .Field("smokeTime", &VolcanoData::smokeTime)
      .Field("eruptionTime", &VolcanoData::eruptionTime)
      .Field("lavaElevationTime", &VolcanoData::lavaElevationTime)
      .Field("lavaDecreaseTime", &VolcanoData::lavaDecreaseTime)
      .Field("sleepTime", &VolcanoData::sleepTime)
      .Field("coinsPopEffectTemplate", &VolcanoData::coinsPopEffectTemplate);
}

}  // namespace cf::game
