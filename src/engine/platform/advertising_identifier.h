#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace cf {

/// The player's answer to the platform's tracking prompt, stored as a 32-bit integer.
enum class USER_CONSENT : int32_t {
  NotSubmitted = -1,  ///< The platform has no prompt: nothing was ever asked.
  NotDetermined = 0,  ///< The prompt exists and has not been answered yet.
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
};

/// What the platform answered to a request for its advertising identifier.
struct AdvertisingIdentifierAnswer {
  std::optional<std::string> identifier;  ///< None when the platform gave none.
  bool trackingEnabled = false;
  std::string error;  ///< Empty on success.
};

/// The platform's advertising identifier and its tracking prompt. The engine holds one
/// (AdvertisingIdentifierSlot); callbacks come on the main thread.
class AdvertisingIdentifier {
 public:
  virtual ~AdvertisingIdentifier() = default;

  /// What the player answered so far.
  virtual USER_CONSENT GetUserConsent() const = 0;
  /// Shows the prompt where there is one and asks for the identifier; `done` gets the answer.
  virtual void RequestIdentifier(std::function<void(const AdvertisingIdentifierAnswer&)> done) = 0;
};

/// The shipped advertising identifier: there is no prompt, so the consent stays NotSubmitted, and
/// a request answers at once with no identifier and an error, having asked nothing.
class OfflineAdvertisingIdentifier final : public AdvertisingIdentifier {
 public:
  USER_CONSENT GetUserConsent() const override { return USER_CONSENT::NotSubmitted; }
  void RequestIdentifier(std::function<void(const AdvertisingIdentifierAnswer&)> done) override {
    if (done) done(AdvertisingIdentifierAnswer{.error = "There is no advertising identifier"});
  }
};

/// The engine's advertising identifier, offline until the host installs another.
class AdvertisingIdentifierSlot {
 public:
  static AdvertisingIdentifier& Of(Engine& engine) {
    return *engine.Static<AdvertisingIdentifierSlot>().identifier;
  }
  static void Install(Engine& engine, std::unique_ptr<AdvertisingIdentifier> identifier) {
    engine.Static<AdvertisingIdentifierSlot>().identifier = std::move(identifier);
  }

 private:
  std::unique_ptr<AdvertisingIdentifier> identifier =
      std::make_unique<OfflineAdvertisingIdentifier>();
};

}  // namespace cf
