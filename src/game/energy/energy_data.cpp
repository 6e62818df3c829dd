#include "game/energy/energy_data.h"

namespace cf::game {

void EnergyProfileData::Describe(TypeBuilder<EnergyProfileData>& type) {
  type.Named("Game.Data.EnergyProfileData")
      .Base<ProfileData>()
      .Field("energy", &EnergyProfileData::energy)
      .Field("lastRefillTime", &EnergyProfileData::lastRefillTime);
}

void EnergyData::Describe(TypeBuilder<EnergyData>& type) {
  type.Named("Game.Data.EnergyData")
      .Base<BaseData>()
      .Field("energyRefill", &EnergyData::energyRefill)
      .Field("timeRefill", &EnergyData::timeRefill)
      .Field("energyBarSize", &EnergyData::energyBarSize)
      .Field("energyCost", &EnergyData::energyCost);
}

}  // namespace cf::game
