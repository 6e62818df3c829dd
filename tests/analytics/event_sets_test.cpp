#include <gtest/gtest.h>

#include "analytics/common_events.h"
#include "analytics/popup_events.h"
#include "analytics/shop_events.h"
#include "game_events_fixture.h"
#include "persistence/data_cache.h"

namespace cf::test {
namespace {

using Names = std::vector<std::string>;

/// The keys of a delivered map, in its order.
Names Keys(const AnalyticsParameters& parameters) {
  Names keys;
  for (const auto& [key, value] : parameters) keys.push_back(key);
  return keys;
}

TEST_F(GameEvents, TheFirstMenuOfARunCountsTheSessionAndReportsReachability) {
  NetworkReachabilityProbe::Of(*engine).probe = [] {
    return NetworkReachability::ReachableViaCarrierDataNetwork;
  };
  CommonEvents::OpenMenu("home");
  ASSERT_EQ(Take(), (Names{"reachability", "session count", "open menu"}));
  EXPECT_EQ(*Parameters(0).Find("status"), AnalyticsValue("ReachableViaCarrierDataNetwork"));
  EXPECT_EQ(Value(1), 1);
  EXPECT_EQ(Keys(Parameters(1)), (Names{"occurence", "id"}));  // only what the centre adds
  EXPECT_EQ(recorder->properties.back(), "session count=1");
  EXPECT_EQ(*Parameters(2).Find("name"), AnalyticsValue("home"));

  // The next menu closes this one first, with the time it stayed open; the session is counted
  // once a run.
  CommonEvents::OpenMenu("shop");
  ASSERT_EQ(Take(), (Names{"close menu", "open menu"}));
  EXPECT_EQ(*Parameters(0).Find("name"), AnalyticsValue("home"));
  EXPECT_GE(Value(0), 0);
  EXPECT_EQ(*Parameters(0).Find("time"), AnalyticsValue(Value(0)));
  EXPECT_EQ(*Parameters(0).Find("menu"), AnalyticsValue("home"));  // the context the centre adds
  EXPECT_EQ(*Parameters(1).Find("menu"), AnalyticsValue("shop"));

  // The count survives a new run and a logout; a run that opens no menu is no session.
  Restart();
  CommonEvents::SessionTimeEvent();
  EXPECT_EQ(Take(), (Names{"session time"}));
  DataCache::RemoveAll();
  Restart();
  CommonEvents::CloseMenu("shop");
  ASSERT_EQ(Take(), (Names{"reachability", "session count", "close menu"}));
  EXPECT_EQ(*Parameters(0).Find("status"), AnalyticsValue("ReachableViaLocalAreaNetwork"));
  EXPECT_EQ(Value(1), 2);
  EXPECT_EQ(recorder->properties.back(), "session count=2");
}

TEST_F(GameEvents, PopupAndShopEventsCarryTheirDocumentedParameters) {
  struct Case {
    std::function<void()> send;
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> parameters;
  };
  const std::vector<Case> cases = {
      {[] { PopupEvents::ShowPopup("daily", "home"); },
       "show popup",
       {{"name", "daily"}, {"location", "home"}}},
      {[] { PopupEvents::ShowRatingPopUp("win"); },
       "show popup",
       {{"name", "rating"}, {"location", "win"}}},
      {[] { ShopEvents::ResourcesEarned("coins", 12.5f, "level", "L3"); },
       "resources earned",
       {{"name", "coins"}, {"amount", 12.5f}, {"itemtype", "level"}, {"itemid", "L3"}}},
      {[] { ShopEvents::ResourcesSpent("gems", 3, "boost", "magma"); },
       "resources spent",
       {{"name", "gems"}, {"amount", 3.0f}, {"itemtype", "boost"}, {"itemid", "magma"}}},
      {[] { ShopEvents::TryBuy("magma"); }, "try buy", {{"item", "magma"}}},
      {[] { ShopEvents::Bought("magma"); }, "buy", {{"item", "magma"}}},
      {[] { ShopEvents::FailBuy("magma", "no coins"); },
       "error buy",
       {{"item", "magma"}, {"reason", "no coins"}}},
      {[] { ShopEvents::Unlock("city", "harbour"); },
       "unlock",
       {{"type", "city"}, {"name", "harbour"}}},
      {[] { ShopEvents::UnlockSkin("obsidian"); },
       "unlock",
       {{"type", "skin"}, {"name", "obsidian"}}},
  };
  // The centre lower-cases keys with capitals: "itemType" reaches the providers as "itemtype".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.send();
    ASSERT_EQ(Take(), (Names{c.name}));
    EXPECT_EQ(Value(0), 1);
    for (const auto& [key, value] : c.parameters) {
      const AnalyticsValue* found = Parameters(0).Find(key);
      ASSERT_NE(found, nullptr) << key;
      EXPECT_EQ(*found, value) << key;
    }
  }
}

}  // namespace
}  // namespace cf::test
