/*
 * Starts the game-analytics SDK and passes events and purchases to it through the current engine's
 * slot. Init needs a template; without one it warns, and neither starts the SDK nor runs the
 * callbacks.
 */
#include "analytics/game_analytics_provider.h"

#include "engine/platform/game_analytics.h"

namespace cf {

void GameAnalyticsProvider::Init(const AnalyticsConfigTemplate* config) {
  if (!config) return WarningAboutNullConfig();
  configuration = *config;
  GameAnalyticsSlot::Of(Engine::Current()).Initialize();
  // Comes after Initialize, so a callback that sends an event does so with the start already
  // requested.
  FlushInitCallBacks();
}

void GameAnalyticsProvider::SendEvent(const std::string& key, float value, AnalyticsParameters) {
  GameAnalyticsSlot::Of(Engine::Current()).NewDesignEvent(key, value);
}

// The unnamed arguments, quantity, transaction id and other infos, are not passed on.
void GameAnalyticsProvider::SendTransaction(const std::string& productId,
                                            const std::string& currencyCode, int32_t,
                                            double unitPrice, const std::string&,
                                            const std::string& receipt,
                                            const std::string& signature, const std::string&) {
  GameAnalyticsSlot::Of(Engine::Current())
      .NewBusinessEventGooglePlay(currencyCode, static_cast<int>(unitPrice * 100), "IAP", productId,
                                  "", receipt, signature);
}

}  // namespace cf
