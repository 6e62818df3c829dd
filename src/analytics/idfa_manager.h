#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/advertising_identifier.h"
#include "startup/services.h"
#include "toolkit/singletons.h"

namespace cf {

class IdfaInternalManager;

/// The game's side of the platform's advertising identifier, a scene component that exists once.
/// This level answers as a desktop does: nothing to ask, no identifier.
class IdfaEditorBridge : public EngineSingleton<IdfaInternalManager> {
 public:
  static void Describe(TypeBuilder<IdfaEditorBridge>& type);

  /// When the consent is not determined yet, asks (AskUserConsent); otherwise `callback` gets
  /// the current consent at once.
  void AskUserConsentIfNeeded(std::function<void(USER_CONSENT)> callback);
  /// Shows the platform's prompt and requests the identifier; `callback` gets the consent then.
  virtual void AskUserConsent(std::function<void(USER_CONSENT)> callback);
  virtual std::optional<std::string> GetIdfa() const { return std::nullopt; }
  virtual USER_CONSENT GetUserConsent() const { return USER_CONSENT::NotSubmitted; }
};

/// The bridge that keeps what the platform delivered.
class IdfaAndroidBridge : public IdfaEditorBridge {
 public:
  static void Describe(TypeBuilder<IdfaAndroidBridge>& type);

  std::optional<std::string> GetIdfa() const override { return _idfa; }

 protected:
  /// The advertising identifier the platform delivered last; none until it delivers one.
  std::optional<std::string> _idfa;
};

/// The one bridge of the running game, "~Pellix.IDFA.IdfaInternalManager", kept across scene
/// loads. It asks the engine's AdvertisingIdentifier: offline, the consent is NotSubmitted, so
/// nothing is ever asked and the identifier stays none.
class IdfaInternalManager final : public IdfaAndroidBridge {
 public:
  static void Describe(TypeBuilder<IdfaInternalManager>& type);

  USER_CONSENT GetUserConsent() const override;
  void AskUserConsent(std::function<void(USER_CONSENT)> callback) override;
};

/// The service that gives the rest of the game the advertising identifier and the player's
/// tracking consent. Its start succeeds at once. Main thread.
class IdfaManager final : public IServiceAsync {
 public:
  static void Describe(TypeBuilder<IdfaManager>& type);
  IdfaManager();

  /// Raises OnInitialized with SUCCESS and answers SUCCESS.
  ServiceStatus Init() override;
  void Reset() override {}

  /// The platform's advertising identifier, none while it gave none.
  std::optional<std::string> GetIdfa() const;
  USER_CONSENT GetUserConsent() const;
  /// Asks the player when the platform has an unanswered prompt; otherwise `callback` (when set)
  /// gets the current consent before this returns.
  void AskUserConsentIfNeeded(std::function<void(USER_CONSENT)> callback);

 private:
  Ref<IdfaInternalManager> _instanceIdfaManager;
};

}  // namespace cf
