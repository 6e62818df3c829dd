/*
 * Turns shop actions into gameplay events with value 1 and hands them to the service host's
 * AnalyticsCenter. The two resource calls share Resources, UnlockSkin goes through Unlock, and the
 * others send their event directly. Nothing is stored here, so the calls need no order among
 * themselves.
 */
#include "analytics/shop_events.h"

#include "analytics/analytics_center.h"

namespace cf {

void ShopEvents::Resources(const char* transactionType, const std::string& name, float amount,
                           const std::string& itemType, const std::string& itemId) {
  // The type completes the event name, so "earned" gives "resources earned". The explicit
  // std::string is needed because two character pointers can't be added.
  AnalyticsCenter::OfServices().SendGamePlayEvent(
      std::string("resources ") + transactionType, 1,
      {{"name", name}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}});
}

void ShopEvents::ResourcesEarned(const std::string& name, float amount, const std::string& itemType,
                                 const std::string& itemId) {
  Resources("earned", name, amount, itemType, itemId);
}

void ShopEvents::ResourcesSpent(const std::string& name, float amount, const std::string& itemType,
                                const std::string& itemId) {
  Resources("spent", name, amount, itemType, itemId);
}

void ShopEvents::TryBuy(const std::string& item) {
  AnalyticsCenter::OfServices().SendGamePlayEvent("try buy", 1, {{"item", item}});
}

void ShopEvents::Bought(const std::string& item) {
  AnalyticsCenter::OfServices().SendGamePlayEvent("buy", 1, {{"item", item}});
}

// The reason travels as a parameter, so failures of different kinds share the one event name
// "error buy".
void ShopEvents::FailBuy(const std::string& item, const std::string& failReason) {
  AnalyticsCenter::OfServices().SendGamePlayEvent("error buy", 1,
                                                  {{"item", item}, {"reason", failReason}});
}

void ShopEvents::Unlock(const std::string& type, const std::string& name) {
  AnalyticsCenter::OfServices().SendGamePlayEvent("unlock", 1, {{"type", type}, {"name", name}});
}

void ShopEvents::UnlockSkin(const std::string& skinName) { Unlock("skin", skinName); }

}  // namespace cf
