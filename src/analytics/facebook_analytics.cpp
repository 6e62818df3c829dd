/*
 * Forwards events and purchases to the social network slot of the current engine, which is looked
 * up at each call and not held. Readiness is the network's own report, not a flag set by Init, so
 * a finished Init does not by itself make the provider ready.
 */
#include "analytics/facebook_analytics.h"

#include "backend/fb_wraper.h"
#include "engine/platform/social_network.h"

namespace cf {

bool FacebookAnalytics::IsReady() const {
  return SocialNetworkSlot::Of(Engine::Current()).IsInitialized();
}

void FacebookAnalytics::Init(const AnalyticsConfigTemplate* config) {
  // Without a template the network is not set up from here, and the registered callbacks are not
  // run.
  if (!config) return WarningAboutNullConfig();
  configuration = *config;
  FbWraper::Init();
  // Runs last, so the callbacks find the template stored and the wrapper's Init already called.
  FlushInitCallBacks();
}

void FacebookAnalytics::SendEvent(const std::string& key, float value,
                                  AnalyticsParameters parameters) {
  SocialEventParameters forwarded;
  forwarded.reserve(parameters.size());
  for (const auto& [name, entry] : parameters) forwarded.emplace_back(name, entry);
  SocialNetworkSlot::Of(Engine::Current()).LogAppEvent(key, value, forwarded);
}

void FacebookAnalytics::SendTransaction(const std::string& productId,
                                        const std::string& currencyCode, int32_t quantity,
                                        double unitPrice, const std::string& transactionId,
                                        const std::string& receipt, const std::string& signature,
                                        const std::string& otherInfos) {
  // The amount is narrowed to float, while the "unitPrice" parameter is given the double.
  SocialNetworkSlot::Of(Engine::Current())
      .LogPurchase(static_cast<float>(unitPrice), currencyCode,
                   {{"productId", productId},
                    {"quantity", quantity},
                    {"unitPrice", unitPrice},
                    {"transactionId", transactionId},
                    {"receipt", receipt},
                    {"signature", signature},
                    {"otherInfos", otherInfos}});
}

}  // namespace cf
