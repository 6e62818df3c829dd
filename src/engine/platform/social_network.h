#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/engine.h"

namespace cf {

/// What a login gave: whether the player is logged in now, and the access token when so.
struct SocialLoginResult {
  bool cancelled = true;
  std::string error;
  std::string accessToken;  ///< Empty unless logged in.
};

/// What a social graph request gave back.
struct SocialGraphResult {
  bool cancelled = false;
  std::string error;  ///< Empty on success.
  /// The answer's top-level members, as texts; empty when there was no answer.
  std::map<std::string, std::string> resultDictionary;
  std::string rawResult;  ///< The answer's JSON text, as it came.
};

/// One value of an app event's parameters: none, a text, a 32- or 64-bit integer, a 32- or
/// 64-bit real, or a boolean.
using SocialEventValue =
    std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool>;
/// An app event's parameters, in the order they were given.
using SocialEventParameters = std::vector<std::pair<std::string, SocialEventValue>>;

/// The social network's SDK: set-up, login with read permissions, logout, graph requests, and
/// the logging of app events and purchases.
/// The engine holds one (SocialNetworkSlot); callbacks come on the main thread.
class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;

  /// Starts the SDK. `onInitComplete` runs once it is done (see IsInitialized); `onHideGame`
  /// runs with false while the SDK's own screens cover the game, and true once it shows again.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) = 0;
  virtual bool IsInitialized() const = 0;
  /// Tells the network that the app was opened.
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const SocialLoginResult&)> done) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogOut() = 0;
  /// A GET of the graph path `path` (with its query) with extra `parameters`.
  virtual void GraphGet(const std::string& path,
                        const std::map<std::string, std::string>& parameters,
                        std::function<void(const SocialGraphResult&)> done) = 0;
  /// Logs the app event `name`, with `valueToSum` summed by the network over its occurrences.
  /// A network that logs nothing drops it.
  virtual void LogAppEvent(const std::string& /*name*/, float /*valueToSum*/,
                           const SocialEventParameters& /*parameters*/) {}
  /// Logs a purchase of `amount` in `currency` (an ISO 4217 code); dropped as LogAppEvent.
  virtual void LogPurchase(float /*amount*/, const std::string& /*currency*/,
                           const SocialEventParameters& /*parameters*/) {}
};

/// The shipped social network: it sends nothing and claims nothing that did not happen. Its
/// set-up completes at once without initialising anything, a login answers "cancelled", a
/// graph request answers with an error, and app events and purchases are dropped.
class OfflineSocialNetwork final : public SocialNetwork {
 public:
  void Init(std::function<void()> onInitComplete, std::function<void(bool)>) override {
    if (onInitComplete) onInitComplete();
  }
  bool IsInitialized() const override { return false; }
  void ActivateApp() override {}
  void LogInWithReadPermissions(const std::vector<std::string>&,
                                std::function<void(const SocialLoginResult&)> done) override {
    if (done) done(SocialLoginResult{.cancelled = true});
  }
  bool IsLoggedIn() const override { return false; }
  void LogOut() override {}
  void GraphGet(const std::string&, const std::map<std::string, std::string>&,
                std::function<void(const SocialGraphResult&)> done) override {
    if (done) done(SocialGraphResult{.error = "The social network is offline"});
  }
};

/// The engine's social network, offline until the host installs another.
class SocialNetworkSlot {
 public:
  static SocialNetwork& Of(Engine& engine) { return *engine.Static<SocialNetworkSlot>().network; }
  static void Install(Engine& engine, std::unique_ptr<SocialNetwork> network) {
    engine.Static<SocialNetworkSlot>().network = std::move(network);
  }

 private:
  std::unique_ptr<SocialNetwork> network = std::make_unique<OfflineSocialNetwork>();
};

}  // namespace cf
