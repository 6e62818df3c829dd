#pragma once

#include <string>

#include "engine/render/sprite.h"
#include "framework/button_profile.h"
#include "framework/function_data.h"
#include "framework/static_database.h"

namespace cf {

/// Something the shop sells by levels: its name, cooldown and price formula. The asset's own
/// name ("Earthquake", "Explosion", "LavaFlow") selects the boost the volcano runs for it.
class BuyableData final : public BaseData {
 public:
  static void Describe(TypeBuilder<BuyableData>& type);

  /// The price formula at `level`, truncated toward zero (and held within the int range; NaN
  /// costs 0). Throws std::logic_error when the buyable has no price formula.
  int32_t GetPriceFromLevel(int32_t level) const;

  int32_t price = 0;                 ///< Not read by the game.
  float value = 0;                   ///< Not read by the game.
  std::string buyableName;           ///< Title and tooltip of the shop row.
  Ref<Sprite> icon;                  ///< The shop row's icon.
  Ref<ButtonProfile> buttonProfile;  ///< Skin and title colours of the shop row.
  float cooldown = 5;                ///< Seconds the buy button waits after a purchase.
  Ref<FunctionData> priceFunctionData;
  int32_t maxLevels = -1;  ///< Any negative value: unlimited.
};

/// An upgrade's value and price by level. Nothing in the game uses it yet.
class UpgradeData final : public BaseData {
 public:
  static void Describe(TypeBuilder<UpgradeData>& type);

  int32_t GetPriceFromLevel(int32_t level) const;
  float GetValueFromLevel(int32_t level) const;

  Ref<BuyableData> buyableData;
  Ref<FunctionData> valueFunctionData;
  Ref<FunctionData> priceFunctionData;
};

/// The coin wallet's starting amount.
class UpgradeProfileData final : public BaseData {
 public:
  static void Describe(TypeBuilder<UpgradeProfileData>& type);
  int32_t initialCoins = 100;
};

/// A float as a price: truncated toward zero, held within the int range, 0 for NaN.
int32_t PriceFromFloat(float value);

}  // namespace cf
