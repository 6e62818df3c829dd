#pragma once

#include <cstdint>
#include <limits>

#include "framework/profile.h"
#include "framework/static_database.h"

namespace cf::game {

/// The energy meter's saved state.
struct EnergyProfileData : ProfileData {
  static void Describe(TypeBuilder<EnergyProfileData>& type);
  static constexpr int32_t UNSET = std::numeric_limits<int32_t>::min();

  int32_t energy = UNSET;          ///< UNSET in a new record.
  int64_t lastRefillTime = UNSET;  ///< Unix seconds (UTC) the refill clock runs from; UNSET.
};

/// The energy meter's tuning; the first listed one replaces the meter's defaults.
class EnergyData final : public BaseData {
 public:
  static void Describe(TypeBuilder<EnergyData>& type);

  int32_t energyRefill = 0;   ///< Energy a refill step gives.
  int32_t timeRefill = 0;     ///< Seconds a refill step takes.
  int32_t energyBarSize = 0;  ///< Top of the meter.
  int32_t energyCost = 0;     ///< Energy a start costs.
};

}  // namespace cf::game
