/*
 * Answers questions about tracking consent and the advertising identifier through a chain of
 * component classes, with a service in front that forwards to their one instance. The consent is
 * read afresh from the engine's slot, while the identifier is a copy kept from an earlier answer.
 * A request runs from the service through the shared check to the virtual AskUserConsent, and the
 * platform's answer comes back through the callback.
 */
#include "analytics/idfa_manager.h"

namespace cf {

void IdfaEditorBridge::Describe(TypeBuilder<IdfaEditorBridge>& type) {
  type.Named("Pellix.IDFA.IdfaEditorBridge").Base<Component>();
}

void IdfaEditorBridge::AskUserConsentIfNeeded(std::function<void(USER_CONSENT)> callback) {
  // Both calls are virtual, so on IdfaInternalManager this reads the slot's consent and asks the
  // platform.
  if (GetUserConsent() == USER_CONSENT::NotDetermined) return AskUserConsent(std::move(callback));
  if (callback) callback(GetUserConsent());
}

void IdfaEditorBridge::AskUserConsent(std::function<void(USER_CONSENT)> callback) {
  if (callback) callback(GetUserConsent());
}

void IdfaAndroidBridge::Describe(TypeBuilder<IdfaAndroidBridge>& type) {
  type.Named("Pellix.IDFA.IdfaAndroidBridge").Base<IdfaEditorBridge>();
}

void IdfaInternalManager::Describe(TypeBuilder<IdfaInternalManager>& type) {
  type.Named("Pellix.IDFA.IdfaInternalManager").Base<IdfaAndroidBridge>();
}

USER_CONSENT IdfaInternalManager::GetUserConsent() const {
  return AdvertisingIdentifierSlot::Of(Engine::Current()).GetUserConsent();
}

void IdfaInternalManager::AskUserConsent(std::function<void(USER_CONSENT)> callback) {
  Ref<IdfaInternalManager> self(this);
  AdvertisingIdentifierSlot::Of(Engine::Current())
      .RequestIdentifier(
          [self, callback = std::move(callback)](const AdvertisingIdentifierAnswer& answer) {
            // The component may be gone by the time the answer arrives; the callback is then not
            // called.
            if (!self) return;
            // An answer without an identifier leaves the earlier one in place.
            if (answer.identifier) self->_idfa = answer.identifier;
            if (callback) callback(self->GetUserConsent());
          });
}

void IdfaManager::Describe(TypeBuilder<IdfaManager>& type) {
  type.Named("Pellix.IDFA.IdfaManager").Implements<IServiceAsync>();
}

IdfaManager::IdfaManager() : _instanceIdfaManager(IdfaInternalManager::Instance()) {}

ServiceStatus IdfaManager::Init() {
  OnInitialized.Raise(*this, ServiceStatus::SUCCESS);
  return ServiceStatus::SUCCESS;
}

std::optional<std::string> IdfaManager::GetIdfa() const {
  return _instanceIdfaManager ? _instanceIdfaManager->GetIdfa() : std::nullopt;
}

USER_CONSENT IdfaManager::GetUserConsent() const {
  return _instanceIdfaManager ? _instanceIdfaManager->GetUserConsent() : USER_CONSENT::NotSubmitted;
}

void IdfaManager::AskUserConsentIfNeeded(std::function<void(USER_CONSENT)> callback) {
  if (_instanceIdfaManager)
    _instanceIdfaManager->AskUserConsentIfNeeded(std::move(callback));
  else if (callback)
    callback(USER_CONSENT::NotSubmitted);
}

}  // namespace cf
