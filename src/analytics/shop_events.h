#pragma once

#include <string>

namespace cf {

/// Shop actions, each a gameplay event of the service host's analytics centre with value 1.
/// Main thread.
class ShopEvents {
 public:
  /// "resources earned" with the resource's name, amount and the item it came with.
  static void ResourcesEarned(const std::string& name, float amount, const std::string& itemType,
                              const std::string& itemId);
  /// "resources spent", as ResourcesEarned.
  static void ResourcesSpent(const std::string& name, float amount, const std::string& itemType,
                             const std::string& itemId);
  static void TryBuy(const std::string& item);
  /// "buy".
  static void Bought(const std::string& item);
  /// "error buy" with the reason.
  static void FailBuy(const std::string& item, const std::string& failReason);
  static void Unlock(const std::string& type, const std::string& name);
  /// Unlock of the type "skin".
  static void UnlockSkin(const std::string& skinName);

 private:
  static void Resources(const char* transactionType, const std::string& name, float amount,
                        const std::string& itemType, const std::string& itemId);
};

}  // namespace cf
