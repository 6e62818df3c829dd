/*
 * Checks the coin wallet and its upgrade purchases against a small database built in code. Each
 * test gets a fresh fixture whose constructor fills that database with a starting amount and five
 * buyables, then hands it to the static data manager before the wallet is first fetched. The
 * wallet's two events write into one shared list, so a test can check the order of notifications
 * as well as the final balance.
 */
#include "framework/upgrade_profile.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/buyable_data.h"
#include "framework/register_types.h"
#include "framework/static_data_manager.h"

namespace cf {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct WalletTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  Assets& assets = engine.Static<Assets>();
  Ref<StaticDatabase> db = assets.Create<StaticDatabase>();
  std::vector<std::string> events;

  WalletTest() {
    framework::RegisterTypes(engine.Types());
    Ref<UpgradeProfileData> start = assets.Create<UpgradeProfileData>();
    start->initialCoins = 100;
    db->AddAsset(start);
    AddBuyable(1, FunctionType::Linear, 10, 5);          // 15 at level 1, 20 at level 2
    AddBuyable(2, FunctionType::Constant, 12.4f, 0.5f);  // 12.9
    AddBuyable(3, FunctionType::Constant, -1, 0.5f);     // -0.5
    AddBuyable(4, FunctionType::Constant, 1, 0)->maxLevels = 3;
    AddBuyable(5, FunctionType::Constant, 1e12f, 0);  // beyond the int range
    StaticDataManager::Instance()->SetDb(db);
  }
  Ref<BuyableData> AddBuyable(int32_t id, FunctionType type, float baseValue, float value) {
    Ref<FunctionData> price = assets.Create<FunctionData>();
    price->functionType = type;
    price->baseValue = baseValue;
    price->value = value;
    Ref<BuyableData> buyable = assets.Create<BuyableData>();
    buyable->id = id;
    buyable->priceFunctionData = price;
    db->AddAsset(buyable);
    return buyable;
  }
  // Both handlers are added together, so checking one event is enough to keep a repeated call from
  // subscribing twice and logging everything double.
  UpgradeProfile& Wallet() {
    UpgradeProfile& wallet = *UpgradeProfile::Instance();
    if (!wallet.coinsDeltaEvent.HasSubscribers()) {
      wallet.coinsDeltaEvent.Add(
          this, [this](int32_t amount) { events.push_back("coins " + std::to_string(amount)); });
      wallet.upgradedEvent.Add(
          this, [this](int32_t id) { events.push_back("upgraded " + std::to_string(id)); });
    }
    return wallet;
  }
};

TEST_F(WalletTest, APurchasePaysFirstAndThenTellsOfTheUpgrade) {
  UpgradeProfile& wallet = Wallet();
  EXPECT_EQ(wallet.Data().coins, 100);
  wallet.AddCoins(-85);
  wallet.BuyUpgrade(1);  // costs exactly the 15 left
  EXPECT_EQ(wallet.Data().coins, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"coins -85", "coins -15", "upgraded 1"}));
  EXPECT_EQ(wallet.GetCurrentUpgradeData(1).level, 1);
  wallet.BuyUpgrade(1);  // 20 now: refused without a word
  // An id with no buyable behind it is ignored like an unaffordable one: no event, and no entry
  // added to the upgrades.
  wallet.BuyUpgrade(77);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(wallet.Data().upgrades.size(), 1u);
}

TEST_F(WalletTest, PricesTruncateTowardZeroAndStayInRange) {
  // The braces hold id and level. 12.4 + 0.5 = 12.9 is cut to 12, -0.5 becomes 0 rather than -1,
  // and 1e12 is clamped instead of overflowing the conversion.
  EXPECT_EQ(ProfileUpgradeData({2, 1}).GetPrice(), 12);
  EXPECT_EQ(ProfileUpgradeData({3, 1}).GetPrice(), 0);
  EXPECT_EQ(ProfileUpgradeData({5, 1}).GetPrice(), kMax);
  EXPECT_EQ(PriceFromFloat(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(PriceFromFloat(-1e20f), std::numeric_limits<int32_t>::min());
  UpgradeProfile& wallet = Wallet();
  // A price of 0 is still a full purchase: the balance stays at 100, yet both events are raised.
  wallet.BuyUpgrade(3);
  EXPECT_EQ(wallet.Data().coins, 100);
  EXPECT_EQ(events, (std::vector<std::string>{"coins 0", "upgraded 3"}));
}

TEST_F(WalletTest, CoinSumsSaturate) {
  UpgradeProfile& wallet = Wallet();
  wallet.AddCoins(kMax);
  EXPECT_EQ(wallet.Data().coins, kMax);
  wallet.BuyUpgrade(5);  // a price of kMax is affordable now, exactly
  EXPECT_EQ(wallet.Data().coins, 0);
  // Paying a negative price adds coins. The negation of the smallest int32 does not fit in an
  // int32, so the gain is clamped to kMax, and the event reports that clamped amount.
  EXPECT_TRUE(wallet.TryBuy(std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(wallet.Data().coins, kMax);
  EXPECT_EQ(events.back(), "coins " + std::to_string(kMax));
  // From kMax the balance goes to 0, then to -kMax, and the third step would pass the lower limit,
  // so it stops at the minimum.
  wallet.AddCoins(-kMax);
  wallet.AddCoins(-kMax);
  wallet.AddCoins(-kMax);
  EXPECT_EQ(wallet.Data().coins, std::numeric_limits<int32_t>::min());
}

TEST_F(WalletTest, AResetTellsOfTheCoinsHeldBefore) {
  UpgradeProfile& wallet = Wallet();
  wallet.AddCoins(350);
  events.clear();
  wallet.ResetCoins();
  // The event carries the 100 + 350 held before the reset, not the change of -350.
  EXPECT_EQ(events, (std::vector<std::string>{"coins 450"}));
  EXPECT_EQ(wallet.Data().coins, 100);
}

TEST_F(WalletTest, TheShopStopsOfferingBelowTheMaximumLevel) {
  UpgradeProfile& wallet = Wallet();
  EXPECT_EQ(wallet.GetCurrentUpgradeData(4).level, 0);
  // Asking for the level of an upgrade never bought must not create an entry for it.
  EXPECT_TRUE(wallet.Data().upgrades.empty());
  EXPECT_EQ(wallet.GetNextUpdateData(4)->level, 1);
  wallet.BuyUpgrade(4);
  wallet.BuyUpgrade(4);
  // With maxLevels 3, two purchases reach level 2 and the offer ends there, since the next level
  // would equal the maximum.
  EXPECT_FALSE(wallet.GetNextUpdateData(4));
  EXPECT_EQ(wallet.GetNextUpdateData(1)->level, 1);
  // Unlike BuyUpgrade, which ignores an unknown id, this lookup throws.
  EXPECT_THROW(wallet.GetNextUpdateData(77), std::logic_error);
  wallet.ClearAllUpgrades();
  EXPECT_EQ(wallet.GetNextUpdateData(4)->level, 1);
}

TEST_F(WalletTest, WithoutAStartingAmountTheCoinsStayUnset) {
  // The empty database has to be in place before the wallet is first fetched; -1 then stands for
  // no amount, and a reset keeps it.
  StaticDataManager::Instance()->SetDb(assets.Create<StaticDatabase>());
  UpgradeProfile& wallet = Wallet();
  EXPECT_EQ(wallet.Data().coins, -1);
  wallet.ResetCoins();
  EXPECT_EQ(wallet.Data().coins, -1);
}

}  // namespace
}  // namespace cf
