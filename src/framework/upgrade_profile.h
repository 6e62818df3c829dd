#pragma once

#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "framework/profile.h"
#include "startup/framework_singleton.h"

namespace cf {

/// Levels bought of one buyable.
struct ProfileUpgradeData {
  static void Describe(TypeBuilder<ProfileUpgradeData>& type);
  /// The price of this record's level: its buyable's price formula there. Throws
  /// std::logic_error when no buyable has the id, or it has no price formula.
  int32_t GetPrice() const;

  int32_t buyableId = 0;  ///< The id of a BuyableData.
  int32_t level = 0;      ///< Levels bought.
};

/// The wallet's record. It lives in memory only and never goes into the save file.
struct SuperCasuProfileData : ProfileData {
  static void Describe(TypeBuilder<SuperCasuProfileData>& type);
  int32_t coins = -1;                        ///< -1: not yet set from the starting amount.
  std::vector<ProfileUpgradeData> upgrades;  ///< In order of first purchase.
};

/// The in-level coin wallet and the levels bought of each upgrade. Coin sums saturate at the int
/// range. Prices come from the buyables' formulas; the buyables and the starting amount from the
/// static data manager. Events are raised synchronously. Main thread only.
class UpgradeProfile final : public Framework::Utils::Singleton<UpgradeProfile> {
 public:
  static void Describe(TypeBuilder<UpgradeProfile>& type);

  const SuperCasuProfileData& Data() const { return profileData; }

  /// Sets the coins to the starting amount of the first UpgradeProfileData asset, if any.
  void InitProfileData();
  /// Adds (or with a negative amount, takes) coins and raises coinsDeltaEvent(amount).
  /// `updateCache` has no effect.
  void AddCoins(int32_t amount, bool updateCache = true);
  /// Buys the next level of a buyable when the coins suffice: coinsDeltaEvent(-price), then
  /// upgradedEvent(id). Nothing for an unknown id or too few coins.
  void BuyUpgrade(int32_t buyableId);
  /// The stored record of a buyable, or an unstored one of level 0.
  ProfileUpgradeData GetCurrentUpgradeData(int32_t buyableId) const;
  /// The record the shop offers next, unstored; none when maxLevels >= 0 and the next level
  /// equals it. Throws std::logic_error when no buyable has the id.
  std::optional<ProfileUpgradeData> GetNextUpdateData(int32_t buyableId) const;
  void ClearAllUpgrades(bool updateCache = true);
  /// Puts the coins back to the starting amount and raises coinsDeltaEvent with the amount held
  /// before.
  void ResetCoins(bool updateCache = true);
  bool CanBuy(int32_t price) const { return profileData.coins >= price; }
  /// Takes `price` coins when there are enough, raising coinsDeltaEvent(-price).
  bool TryBuy(int32_t price);

  // Development commands.
  void DebugAddCoins();
  /// Deletes every typed key of the data cache, then resets the coins.
  void DebugClearProfile();
  void DebugSave();

  using CoinsDeltaDelegate = Event<int32_t>;  ///< The change of coins.
  CoinsDeltaDelegate coinsDeltaEvent;
  Event<> upgradesClearedEvent;
  Event<int32_t> upgradedEvent;  ///< The buyable's id.

 protected:
  void OnCreate() override;

 private:
  void RaiseCoinsDelta(int32_t amount);
  ProfileUpgradeData* Owned(int32_t buyableId);

  SuperCasuProfileData profileData;
};

}  // namespace cf
