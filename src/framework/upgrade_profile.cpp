/*
 * Keeps a coin balance and a list of bought levels in one record, and turns purchases into changes
 * of both. A purchase looks up the buyable, prices the next level, checks the balance, writes
 * level and coins, and only then raises events, so a handler that reads the profile finds the
 * finished state. Coin and level sums are done in 64 bits and narrowed by one helper.
 */
#include "framework/upgrade_profile.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "framework/buyable_data.h"
#include "framework/static_data_manager.h"
#include "persistence/data_cache.h"

namespace cf {

namespace {

// Signed 32-bit overflow is undefined in C++, so callers compute in 64 bits and clamp here:
// 2147483647 + 1 stays 2147483647.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// For callers that can carry on without a buyable: it yields null when there is no manager.
// RequiredBuyable is the throwing counterpart.
Ref<BuyableData> Buyable(int32_t buyableId) {
  Ref<StaticDataManager> manager = StaticDataManager::Instance();
  return manager ? manager->GetAsset<BuyableData>(buyableId) : nullptr;
}

Ref<BuyableData> RequiredBuyable(int32_t buyableId) {
  Ref<BuyableData> buyable = Buyable(buyableId);
  if (!buyable)
    throw std::logic_error("no BuyableData has the id " + std::to_string(buyableId) +
                           "; list it in the static database");
  return buyable;
}

}  // namespace

void ProfileUpgradeData::Describe(TypeBuilder<ProfileUpgradeData>& type) {
  type.Named("Framework.Data.ProfileUpgradeData")
      .Field("buyableId", &ProfileUpgradeData::buyableId)
      .Field("level", &ProfileUpgradeData::level);
}

int32_t ProfileUpgradeData::GetPrice() const {
  return RequiredBuyable(buyableId)->GetPriceFromLevel(level);
}

void SuperCasuProfileData::Describe(TypeBuilder<SuperCasuProfileData>& type) {
  type.Named("Framework.Data.SuperCasuProfileData")
      .Base<ProfileData>()
      .Field("coins", &SuperCasuProfileData::coins)
      .Field("upgrades", &SuperCasuProfileData::upgrades);
}

void UpgradeProfile::Describe(TypeBuilder<UpgradeProfile>& type) {
  type.Named("Framework.Data.UpgradeProfile")
      .Base<Component>()
      .Method("DebugAddCoins", &UpgradeProfile::DebugAddCoins)
      .Method("DebugClearProfile", &UpgradeProfile::DebugClearProfile)
      .Method("DebugSave", &UpgradeProfile::DebugSave);
}

void UpgradeProfile::OnCreate() {
  // The fresh record holds -1 coins, which remain if InitProfileData finds no starting amount.
  profileData = SuperCasuProfileData{};
  InitProfileData();
}

void UpgradeProfile::InitProfileData() {
  Ref<StaticDataManager> manager = StaticDataManager::Instance();
  // Without a manager the coins keep their present value.
  if (!manager) return;
  if (Ref<UpgradeProfileData> start = manager->GetFirstAsset<UpgradeProfileData>())
    profileData.coins = start->initialCoins;
}

void UpgradeProfile::RaiseCoinsDelta(int32_t amount) {
  if (coinsDeltaEvent.HasSubscribers()) coinsDeltaEvent.Raise(amount);
}

void UpgradeProfile::AddCoins(int32_t amount, bool) {
  profileData.coins = Saturated(int64_t{profileData.coins} + amount);
  RaiseCoinsDelta(amount);
}

// The pointer leads into the vector, so it is valid only until a record is added or the list is
// cleared.
ProfileUpgradeData* UpgradeProfile::Owned(int32_t buyableId) {
  for (ProfileUpgradeData& upgrade : profileData.upgrades)
    if (upgrade.buyableId == buyableId) return &upgrade;
  return nullptr;
}

void UpgradeProfile::BuyUpgrade(int32_t buyableId) {
  Ref<BuyableData> buyable = Buyable(buyableId);
  if (!buyable) return;
  const ProfileUpgradeData* owned = Owned(buyableId);
  const int32_t nextLevel = owned ? Saturated(int64_t{owned->level} + 1) : 1;
  // The floor matters only for a stored negative level: -5 gives a next level of -4, which is
  // priced as level 0.
  const int32_t price = buyable->GetPriceFromLevel(std::max(nextLevel, 0));
  // Nothing has been changed up to here, so a refusal leaves no trace. A price equal to the
  // balance passes: 50 coins buy at 50 and leave 0.
  if (profileData.coins < price) return;
  ProfileUpgradeData* record = Owned(buyableId);
  // Adding a record may move the whole vector, so `owned` must not be used after this point.
  if (!record) record = &profileData.upgrades.emplace_back(ProfileUpgradeData{buyableId, 0});
  record->level = nextLevel;
  profileData.coins = Saturated(int64_t{profileData.coins} - price);
  // The price is negated in 64 bits because the lowest 32-bit value has no positive counterpart in
  // 32 bits.
  RaiseCoinsDelta(Saturated(-int64_t{price}));
  if (upgradedEvent.HasSubscribers()) upgradedEvent.Raise(buyableId);
}

ProfileUpgradeData UpgradeProfile::GetCurrentUpgradeData(int32_t buyableId) const {
  for (const ProfileUpgradeData& upgrade : profileData.upgrades)
    if (upgrade.buyableId == buyableId) return upgrade;
  return ProfileUpgradeData{buyableId, 0};
}

std::optional<ProfileUpgradeData> UpgradeProfile::GetNextUpdateData(int32_t buyableId) const {
  Ref<BuyableData> buyable = RequiredBuyable(buyableId);
  const int64_t next = int64_t{GetCurrentUpgradeData(buyableId).level} + 1;
  // With maxLevels 3, level 1 leads to an offer of level 2, while level 2 makes the next level 3
  // and ends the offers. A negative maxLevels sets no end.
  if (buyable->maxLevels >= 0 && next == buyable->maxLevels) return std::nullopt;
  return ProfileUpgradeData{buyableId, Saturated(next)};
}

void UpgradeProfile::ClearAllUpgrades(bool) {
  profileData.upgrades.clear();
  if (upgradesClearedEvent.HasSubscribers()) upgradesClearedEvent.Raise();
}

void UpgradeProfile::ResetCoins(bool) {
  const int32_t before = profileData.coins;
  // InitProfileData leaves the coins alone when it finds no asset, so the balance then stays at
  // this unset mark.
  profileData.coins = -1;
  InitProfileData();
  RaiseCoinsDelta(before);
}

bool UpgradeProfile::TryBuy(int32_t price) {
  if (profileData.coins < price) return false;
  profileData.coins = Saturated(int64_t{profileData.coins} - price);
  RaiseCoinsDelta(Saturated(-int64_t{price}));
  return true;
}

void UpgradeProfile::DebugAddCoins() { AddCoins(1'000'000); }

void UpgradeProfile::DebugClearProfile() {
  DataCache::DeleteDataCache();
  InitProfileData();
  // The balance was set without an event, so this raise tells subscribers of the reset; the 0
  // carries no difference.
  RaiseCoinsDelta(0);
}

void UpgradeProfile::DebugSave() { DataCache::Save(); }

}  // namespace cf
