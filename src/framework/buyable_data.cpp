/*
 * Turns a level into a price or a value by evaluating the formula asset that the data refers to.
 * Both price lookups pass the formula's float through PriceFromFloat, while upgrade values stay
 * floats. A lookup without its formula throws, with the asset's path in the message.
 */
#include "framework/buyable_data.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace cf {

// NaN is handled first because it fails both range comparisons and would reach the cast, which is
// undefined for it. 12.9 gives 12, -12.9 gives -12 and 3e9 gives 2,147,483,647.
int32_t PriceFromFloat(float value) {
  if (std::isnan(value)) return 0;
  // A double holds every int32 exactly; as a float, the upper limit would round up to
  // 2,147,483,648.
  const double truncated = std::trunc(static_cast<double>(value));
  if (truncated <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (truncated >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(truncated);
}

void BuyableData::Describe(TypeBuilder<BuyableData>& type) {
  type.Named("Framework.Data.StaticData.BuyableData")
      .Base<BaseData>()
      .Field("price", &BuyableData::price)
      .Field("value", &BuyableData::value)
      .Field("buyableName", &BuyableData::buyableName)
      .Field("icon", &BuyableData::icon)
      .Field("buttonProfile", &BuyableData::buttonProfile)
      .Field("cooldown", &BuyableData::cooldown)
      .Field("priceFunctionData", &BuyableData::priceFunctionData)
      .Field("maxLevels", &BuyableData::maxLevels);
}

// The level goes to the formula unchecked: neither `maxLevels` nor the `price` field plays a part
// here.
int32_t BuyableData::GetPriceFromLevel(int32_t level) const {
  if (!priceFunctionData)
    throw std::logic_error("the buyable " + Path() + " has no price formula (priceFunctionData)");
  return PriceFromFloat(priceFunctionData->Evaluate(level));
}

void UpgradeData::Describe(TypeBuilder<UpgradeData>& type) {
  type.Named("Framework.Data.StaticData.UpgradeData")
      .Base<BaseData>()
      .Field("buyableData", &UpgradeData::buyableData)
      .Field("valueFunctionData", &UpgradeData::valueFunctionData)
      .Field("priceFunctionData", &UpgradeData::priceFunctionData);
}

int32_t UpgradeData::GetPriceFromLevel(int32_t level) const {
  if (!priceFunctionData)
    throw std::logic_error("the upgrade " + Path() + " has no price formula (priceFunctionData)");
  return PriceFromFloat(priceFunctionData->Evaluate(level));
}

// Unlike a price, the result is neither truncated nor clamped.
float UpgradeData::GetValueFromLevel(int32_t level) const {
  if (!valueFunctionData)
    throw std::logic_error("the upgrade " + Path() + " has no value formula (valueFunctionData)");
  return valueFunctionData->Evaluate(level);
}

void UpgradeProfileData::Describe(TypeBuilder<UpgradeProfileData>& type) {
  type.Named("Framework.Data.StaticData.UpgradeProfileData")
      .Base<BaseData>()
      .Field("initialCoins", &UpgradeProfileData::initialCoins);
}

}  // namespace cf
