#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace cf {

/// The game-analytics SDK: design events and store purchases. The engine holds one
/// (GameAnalyticsSlot); it is called on the main thread.
class GameAnalytics {
 public:
  virtual ~GameAnalytics() = default;

  /// Starts the SDK; events handed over before it are the SDK's to keep or drop.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  /// A design event: its name and its value, nothing else.
  virtual void NewDesignEvent(const std::string& eventName, float value) = 0;
  /// A purchase made in the store: `amount` in hundredths of the currency's unit.
  virtual void NewBusinessEventGooglePlay(const std::string& currency, int amount,
                                          const std::string& itemType, const std::string& itemId,
                                          const std::string& cartType, const std::string& receipt,
                                          const std::string& signature) = 0;
};

/// The shipped game analytics: it sends nothing and claims nothing that did not happen. Its
/// start initialises nothing, so it never reports itself initialised, and events go nowhere.
class OfflineGameAnalytics final : public GameAnalytics {
 public:
  void Initialize() override {}
  bool IsInitialized() const override { return false; }
  void NewDesignEvent(const std::string&, float) override {}
  void NewBusinessEventGooglePlay(const std::string&, int, const std::string&, const std::string&,
                                  const std::string&, const std::string&,
                                  const std::string&) override {}
};

/// The engine's game analytics, offline until the host installs another.
class GameAnalyticsSlot {
 public:
  static GameAnalytics& Of(Engine& engine) { return *engine.Static<GameAnalyticsSlot>().sdk; }
  static void Install(Engine& engine, std::unique_ptr<GameAnalytics> sdk) {
    engine.Static<GameAnalyticsSlot>().sdk = std::move(sdk);
  }

 private:
  std::unique_ptr<GameAnalytics> sdk = std::make_unique<OfflineGameAnalytics>();
};

}  // namespace cf
