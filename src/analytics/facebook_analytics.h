#pragma once

#include "analytics/analytics_provider.h"

namespace cf {

/// Hands events and purchases to the engine's social network (SocialNetworkSlot) as its app
/// events and purchases. Ready once the network reports itself initialised; the offline network
/// never does, so its deliveries wait in the centre, which keeps only the latest of them.
/// Main thread.
class FacebookAnalytics final : public IAnalyticsProvider {
 public:
  static constexpr const char* kName = "Facebook";

  bool IsReady() const override;
  std::string Name() const override { return kName; }
  /// Sets the social network up through the game's wrapper.
  void Init(const AnalyticsConfigTemplate* config) override;
  /// An app event of the name, the value to sum, and the parameters unchanged.
  void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override;
  /// A purchase of one unit at `unitPrice`, with every argument among its parameters.
  void SendTransaction(const std::string& productId, const std::string& currencyCode,
                       int32_t quantity, double unitPrice, const std::string& transactionId,
                       const std::string& receipt, const std::string& signature,
                       const std::string& otherInfos) override;
};

}  // namespace cf
