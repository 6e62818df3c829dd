#pragma once

#include "analytics/analytics_provider.h"

namespace cf {

/// Hands events and purchases to the engine's game-analytics SDK (GameAnalyticsSlot): an event
/// becomes a design event of its name and value, its parameters left out; a purchase becomes a
/// store business event in hundredths. Always ready, so events reach it as soon as the centre
/// has started. Main thread.
class GameAnalyticsProvider final : public IAnalyticsProvider {
 public:
  static constexpr const char* kName = "GameAnalytics";

  bool IsReady() const override { return true; }
  std::string Name() const override { return kName; }
  /// Starts the SDK.
  void Init(const AnalyticsConfigTemplate* config) override;
  void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override;
  void SendTransaction(const std::string& productId, const std::string& currencyCode,
                       int32_t quantity, double unitPrice, const std::string& transactionId,
                       const std::string& receipt, const std::string& signature,
                       const std::string& otherInfos) override;
};

}  // namespace cf
