/*
 * Finds or builds the services that a settings asset lists, then starts them one at a time in list
 * order. The host makes all of them first and raises the instantiated event; from then on lookup
 * by type works, even for services not yet started. A synchronous service hands over to the next
 * at once, while an asynchronous one is awaited until it reports or its time runs out. Failed
 * starts are logged and do not stop the sequence, which ends with the initialized event.
 */
#include "startup/services.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace cf {

namespace {

struct HostSlot {
  Ref<ServicesManager> host;
};

Log& Logger() { return Engine::Current().Logger(); }

/// Logs how the start of the service `name` ended. A start still IN_PROGRESS is a fault, for the
/// reason `inProgress` gives ("is synchronous").
void LogInit(const std::string& name, ServiceStatus status, std::string_view inProgress) {
  switch (status) {
    case ServiceStatus::FAILURE:
      Logger().Error(
          fmt::format("[ServicesManager] Service error: Failed to Init service of type {}.", name));
      break;
    case ServiceStatus::IN_PROGRESS:
      Logger().Error(fmt::format(
          "[ServicesManager] Service error: Service of type {} {}, it should not return "
          "IN_PROGRESS.",
          name, inProgress));
      break;
    case ServiceStatus::SUCCESS:
      Logger().Info(fmt::format("[ServicesManager] Service {} Init with success.", name));
      break;
  }
}

/// Where a service type is looked for first: the host's own namespace.
constexpr std::string_view kHostNamespace = "Drune.";

// The prefixed name wins: "Shop" is looked up as "Drune.Shop" and then as "Shop". A name that
// already has the prefix is found by the second lookup.
const TypeInfo* ResolveServiceType(const std::string& name) {
  TypeRegistry& types = Engine::Current().Types();
  if (const TypeInfo* own = types.Find(std::string(kHostNamespace) + name)) return own;
  return types.Find(name);
}

}  // namespace

void IService::Describe(TypeBuilder<IService>& type) { type.Named("Drune.IService"); }

void IServiceAsync::Describe(TypeBuilder<IServiceAsync>& type) {
  type.Named("Drune.IServiceAsync").Base<IService>();
}

void ServicesManagerSettings::Describe(TypeBuilder<ServicesManagerSettings>& type) {
  type.Named("Drune.ServicesManagerSettings")
      .Base<Asset>()
      .Field("registeredServices", &ServicesManagerSettings::registeredServices)
      .Field("servicesAssemblyNames", &ServicesManagerSettings::servicesAssemblyNames);
}

// An owned object's pointer already has the type's address, while a component must go through
// FromObject first. From void* the static_cast moves nothing, so the Upcast has to supply the
// IService address.
IService* ServiceData::Service() const {
  void* self = owned.get();
  if (!owned) {
    Component* live = component.Get();
    if (!live) return nullptr;
    self = type->FromObject(*live);
  }
  return static_cast<IService*>(type->Upcast(self, Engine::Current().Types().Get<IService>()));
}

// Events -----------------------------------------------------------------------------------------

ServicesManagerEvents::detail::Slot& ServicesManagerEvents::detail::Events() {
  return Engine::Current().Static<Slot>();
}

// Refuses once the host has instantiated its services, since a later listener would wait in vain
// for the event. While there is no host, subscribing is allowed.
bool ServicesManagerEvents::detail::MayAddInstantiated() {
  Ref<ServicesManager> host = ServicesManager::Instance();
  if (!host || !host->IsInstantiated()) return true;
  Logger().Error(
      "[ServicesManager] Services were already instantiated. You should subscribe to "
      "OnServicesInstantiated event on OnCreate.");
  return false;
}

bool ServicesManagerEvents::detail::MayAddInitialized() {
  Ref<ServicesManager> host = ServicesManager::Instance();
  if (!host || !host->IsInitialized()) return true;
  Logger().Error(
      "[ServicesManager] Services were already initialized. You should subscribe to "
      "OnServicesInitialized event on OnCreate.");
  return false;
}

// The host ---------------------------------------------------------------------------------------

void ServicesManager::Describe(TypeBuilder<ServicesManager>& type) {
  type.Named("Drune.ServicesManager")
      .Base<Component>()
      .Field("settings", &ServicesManager::settings)
      .Method("ResetAllServices", &ServicesManager::ResetAllServices);
}

Ref<ServicesManager> ServicesManager::Instance() {
  return Engine::Current().Static<HostSlot>().host;
}

void ServicesManager::OnCreate() {
  // Set first, so that services and listeners that run during the creation below can reach the
  // host through Instance.
  Engine::Current().Static<HostSlot>().host = Ref<ServicesManager>(this);
  InstantiateServices();
  serviceIndex = 0;
  InitService(serviceIndex);
}

void ServicesManager::InstantiateServices() {
  std::vector<std::string> keys, names;
  // Without settings both lists stay empty: no service is made, and both events are still raised.
  if (settings) {
    keys = settings->registeredServices;
    names = settings->servicesAssemblyNames;
  }
  if (keys.size() != names.size())
    throw std::invalid_argument(
        fmt::format("the service list {} has {} keys for {} types; give each service one of each",
                    settings->Path(), keys.size(), names.size()));
  World& world = World::Current();
  const TypeInfo& componentType = Engine::Current().Types().Get<Component>();
  const TypeInfo& serviceType = Engine::Current().Types().Get<IService>();
  for (size_t i = 0; i < names.size(); ++i) {
    const TypeInfo* type = ResolveServiceType(names[i]);
    if (!type) continue;
    ServiceData data{type, nullptr, nullptr};
    // An instance already in the scene is preferred, since it can carry configuration; with
    // several, the first found is used.
    if (type->IsA(componentType)) {
      std::vector<Ref<Component>> found;
      for (const Ref<Component>& component : world.FindObjectsOfType<Component>())
        if (component->Type().IsA(*type)) found.push_back(component);
      if (!found.empty()) {
        if (found.size() > 1)
          Logger().Warning(fmt::format(
              "[ServicesManager] More than one Component of type {} found. Please ensure that "
              "only one is present.",
              type->FullName()));
        data.component = found.front();
        Logger().Info(
            fmt::format("[ServicesManager] Found component of type {}.", type->FullName()));
      } else {
        Ref<SceneObject> object =
            world.CreateObject(std::string(type->SimpleName()), Owner().TransformRef());
        data.component = object->AddComponent(*type);
        Logger().Info(fmt::format(
            "[ServicesManager] Created component of type {}. Please add this component to the "
            "scene if it needs configuration.",
            type->FullName()));
      }
    } else if (type->IsConstructible()) {
      data.owned = type->Construct();
      Logger().Info(fmt::format("[ServicesManager] Created class of type {}.", type->FullName()));
    } else {
      Logger().Error(fmt::format(
          "[ServicesManager] {} cannot be created: it is abstract or has no default constructor.",
          type->FullName()));
      continue;
    }
    if (!type->IsA(serviceType)) continue;  // made, but no service
    // The map holds the position in `services`, not `i`, as skipped names shift it. If the second
    // of three names has no type, the third service is stored at index 1.
    if (!servicesByType.emplace(keys[i], services.size()).second)
      throw std::invalid_argument("the service key " + keys[i] + " is listed twice");
    services.push_back(std::move(data));
  }
  // Set before the event, so that its listeners can call GetService, which refuses until then.
  isInstantiated = true;
  Event<>& instantiated = ServicesManagerEvents::detail::Events().instantiated;
  if (instantiated.HasSubscribers()) instantiated.Raise();
}

// `index` equals serviceIndex, by which OnServiceInitialized and Timeout find the awaited service.
// Two synchronous services run as InitService(0), Next, InitService(1), Next, InitService(2),
// nested in one another, and the last call sees the end of the list.
void ServicesManager::InitService(size_t index) {
  if (index >= services.size()) {
    isInitialized = true;
    Event<>& initialized = ServicesManagerEvents::detail::Events().initialized;
    if (initialized.HasSubscribers()) initialized.Raise();
    return;
  }
  const ServiceData& data = services[index];
  const std::string& name = data.type->FullName();
  IService* service = data.Service();
  if (!service) {
    Logger().Error(fmt::format(
        "[ServicesManager] Service error: Failed to Init service of type {}: its component is "
        "gone.",
        name));
    Next();
    return;
  }
  void* self = data.owned ? data.owned.get() : data.type->FromObject(*data.component);
  if (auto* async = static_cast<IServiceAsync*>(
          data.type->Upcast(self, Engine::Current().Types().Get<IServiceAsync>()))) {
    // Listener and timer are in place before Init, because the service may report from inside that
    // call. In that case the sequence has already moved on when Init returns, so nothing may
    // follow it here.
    async->OnInitialized.Add(this, &ServicesManager::OnServiceInitialized);
    // A type with "GDPRManager" in its full name gets no time limit; the sequence waits until it
    // reports.
    if (name.find("GDPRManager") == std::string::npos) timeoutRoutine = StartRoutine(Timeout());
    service->Init();
    return;
  }
  LogInit(name, service->Init(), "is synchronous");
  Next();
}

void ServicesManager::OnServiceInitialized(IServiceAsync& service, ServiceStatus status) {
  // Removed first, so that a second report from this service cannot advance the sequence again.
  service.OnInitialized.Remove(this, &ServicesManager::OnServiceInitialized);
  timeoutRoutine.Stop();
  timeoutRoutine = {};
  const std::string& name = services[serviceIndex].type->FullName();
  LogInit(name, status, "is supposed to be initialised");
  Next();
}

void ServicesManager::Next() { InitService(++serviceIndex); }

Routine ServicesManager::Timeout() {
  co_await Seconds(TIMEOUT_SECONDS);
  // Cleared before Next, which may store the next service's timer in this same member; clearing
  // later would lose that handle.
  timeoutRoutine = {};
  const ServiceData& data = services[serviceIndex];
  Logger().Error(
      fmt::format("[ServicesManager] Timeout error: Failed to Init async service of type {}.",
                  data.type->FullName()));
  // A report that comes after the timeout must not count for the service that is awaited by then.
  if (IService* service = data.Service())
    if (auto* async = dynamic_cast<IServiceAsync*>(service))
      async->OnInitialized.Remove(this, &ServicesManager::OnServiceInitialized);
  Next();
}

// The settings key must equal the full name of the requested type. The result points to the `type`
// part of the service, which may not be initialized yet.
void* ServicesManager::GetService(const TypeInfo& type) {
  if (!isInstantiated) {
    Logger().Error("[ServicesManager] Services have not yet been instantiated.");
    return nullptr;
  }
  auto found = servicesByType.find(type.FullName());
  if (found == servicesByType.end()) return nullptr;
  const ServiceData& data = services[found->second];
  void* self = data.owned.get();
  if (!self) {
    Component* live = data.component.Get();
    if (!live) return nullptr;
    self = data.type->FromObject(*live);
  }
  void* as = data.type->Upcast(self, type);
  // Reached when the settings pair a key with a class that neither derives from nor implements the
  // type of that name.
  if (!as)
    throw std::logic_error("the service under the key " + type.FullName() + " is a " +
                           data.type->FullName());
  return as;
}

// Goes in start order, passes over services whose component is gone and does not run Init again.
void ServicesManager::ResetAllServices() {
  for (const ServiceData& data : services)
    if (IService* service = data.Service()) service->Reset();
}

}  // namespace cf
