#pragma once

// The service host: creates the services that its settings list, announces that they exist,
// starts them strictly one after another in the listed order (waiting for each asynchronous one
// to report, at most 10 seconds of game time), and announces the end.

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/event.h"
#include "engine/scene/world.h"

namespace cf {

enum class ServiceStatus { SUCCESS = 0, FAILURE = 1, IN_PROGRESS = 2 };

/// What every service does. A synchronous service answers SUCCESS or FAILURE from Init.
class IService {
 public:
  static void Describe(TypeBuilder<IService>& type);
  virtual ~IService() = default;
  virtual ServiceStatus Init() = 0;
  /// Back to the service's initial state.
  virtual void Reset() = 0;
};

/// A service whose start ends later: it raises OnInitialized once, on the main thread, maybe
/// already inside Init (whose answer is not used). Describe it with `.Implements<IServiceAsync>()`.
class IServiceAsync : public IService {
 public:
  static void Describe(TypeBuilder<IServiceAsync>& type);
  Event<IServiceAsync&, ServiceStatus> OnInitialized;
};

/// The services to make: `servicesAssemblyNames[i]` is the type to make (a full name, or one
/// without the "Drune." prefix), found afterwards under the key `registeredServices[i]` (the full
/// type name that callers of GetService<T> name). The two lists have one entry per service.
class ServicesManagerSettings : public Asset {
 public:
  static void Describe(TypeBuilder<ServicesManagerSettings>& type);
  std::vector<std::string> registeredServices;
  std::vector<std::string> servicesAssemblyNames;
};

/// One made service: its type, and the component or plain object that implements it.
struct ServiceData {
  const TypeInfo* type = nullptr;
  Ref<Component> component;     ///< When the service is a scene component.
  std::shared_ptr<void> owned;  ///< Otherwise, the plain object, as a pointer to `type`.
  /// The service, or null once its component is gone. Do not keep it across frames.
  IService* Service() const;
};

/// Tells who waits for the services that they exist and that they started. Subscribe before the
/// host is created (or while its chain runs): a late subscription is refused with an error.
namespace ServicesManagerEvents {
namespace detail {
struct Slot {
  Event<> instantiated;
  Event<> initialized;
};
Slot& Events();
/// False, with the error, when the event already fired.
bool MayAddInstantiated();
bool MayAddInitialized();
}  // namespace detail

template <class O, class H>
void AddOnServicesInstantiated(O* owner, H&& handler) {
  if (!detail::MayAddInstantiated()) return;
  if constexpr (std::is_member_function_pointer_v<std::decay_t<H>>)
    detail::Events().instantiated.AddOnce(owner, handler);
  else
    detail::Events().instantiated.Add(owner, std::forward<H>(handler));
}
template <class O, class H>
void AddOnServicesInitialized(O* owner, H&& handler) {
  if (!detail::MayAddInitialized()) return;
  if constexpr (std::is_member_function_pointer_v<std::decay_t<H>>)
    detail::Events().initialized.AddOnce(owner, handler);
  else
    detail::Events().initialized.Add(owner, std::forward<H>(handler));
}
inline void RemoveOnServicesInstantiated(const void* owner) {
  detail::Events().instantiated.RemoveAll(owner);
}
inline void RemoveOnServicesInitialized(const void* owner) {
  detail::Events().initialized.RemoveAll(owner);
}
}  // namespace ServicesManagerEvents

/// The scene component that owns the application's services. Main thread only.
class ServicesManager final : public Component {
 public:
  static void Describe(TypeBuilder<ServicesManager>& type);
  static constexpr double TIMEOUT_SECONDS = 10;  ///< Game time an asynchronous start may take.

  /// The host, once created.
  static Ref<ServicesManager> Instance();

  Ref<ServicesManagerSettings> Settings() const { return settings; }
  void SetSettings(Ref<ServicesManagerSettings> value) { settings = value; }
  bool IsInstantiated() const { return isInstantiated; }
  bool IsInitialized() const { return isInitialized; }

  /// The service registered under T's full type name, or null when none is. Before the services
  /// exist, an error and null. Throws std::logic_error when the service under that key is no T.
  template <class T>
  T* GetService() {
    return static_cast<T*>(GetService(Engine::Current().Types().Get<T>()));
  }
  void* GetService(const TypeInfo& type);

  /// Resets every service, in list order.
  void ResetAllServices();

 protected:
  void OnCreate() override;

 private:
  void InstantiateServices();
  void InitService(size_t index);
  void OnServiceInitialized(IServiceAsync& service, ServiceStatus status);
  void Next();
  Routine Timeout();

  Ref<ServicesManagerSettings> settings;
  std::vector<ServiceData> services;
  std::unordered_map<std::string, size_t> servicesByType;  ///< Key to index in `services`.
  size_t serviceIndex = 0;
  RoutineHandle timeoutRoutine;
  bool isInstantiated = false;
  bool isInitialized = false;
};

}  // namespace cf
