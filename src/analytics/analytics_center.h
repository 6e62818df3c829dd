#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/analytics_parameters.h"
#include "analytics/analytics_provider.h"
#include "startup/services.h"

namespace cf {

/// The keys the centre reserves for itself. A caller's key of one of these names is moved under
/// "custom " + key (with a blank) before the centre adds its own.
struct EventParametersKeys {
  static constexpr const char* MENU = "menu";
  static constexpr const char* LEVEL = "level";
  static constexpr const char* MODE = "mode";
  static constexpr const char* EVENT_OCC = "occurence";
  static constexpr const char* DEVICE_ID = "pellix_device_id";
  static constexpr const char* ID = "id";
  static constexpr std::array<const char*, 6> eventReservedKeys = {MENU,      LEVEL,     MODE,
                                                                   EVENT_OCC, DEVICE_ID, ID};
  /// The most keys a map may hold to be normalised or renamed.
  static constexpr size_t kMaxKeys = 64;

  /// Moves every key of `parameters` that is one of `reservedKeys` under "custom_" + key
  /// (replacing what was there). Throws std::invalid_argument for more than 64 keys, before
  /// changing anything. `eventName` is not read. Safe from any thread.
  template <class Keys>
  static void RenameForbiddenKeys(std::string_view eventName, AnalyticsParameters& parameters,
                                  const Keys& reservedKeys) {
    std::vector<std::string_view> reserved(std::begin(reservedKeys), std::end(reservedKeys));
    RenameForbiddenKeys(eventName, parameters, reserved);
  }
  static void RenameForbiddenKeys(std::string_view eventName, AnalyticsParameters& parameters,
                                  const std::vector<std::string_view>& reservedKeys);
};

/// Makes the providers the centre creates at its start. The game's are "Facebook",
/// "GameAnalytics" and "GoogleStrelvox"; a test may put others in their place before the centre
/// starts. An engine static; main thread.
class AnalyticsProviderRegistry {
 public:
  using Factory = std::function<std::shared_ptr<IAnalyticsProvider>()>;
  AnalyticsProviderRegistry();
  static AnalyticsProviderRegistry& Of(Engine& engine) {
    return engine.Static<AnalyticsProviderRegistry>();
  }
  std::vector<Factory> factories;
};

/// The one entry through which the game reports analytics, a service of the service host. At its
/// start it makes every provider once and starts each with its template; from then on it
/// normalises every event (name, keys, reserved keys, an occurrence count, the context, an id)
/// and hands each listed provider its own copy once that provider is ready. It also passes on user
/// properties and purchases.
///
/// Nothing waits on the caller's side: a call returns at once and delivery goes on when the centre
/// (polled every 200 ms) and the provider (every 50 ms) are ready; when both already are, the
/// provider has the event before SendEvent returns. Each provider's deliveries reach it in the
/// order they were sent; at most `kMaxWaitingPerProvider` wait for one provider, the oldest
/// dropped first. A provider whose start fails is logged and left out. Main thread.
class AnalyticsCenter final : public IService {
 public:
  static void Describe(TypeBuilder<AnalyticsCenter>& type);
  static constexpr double kCenterPollSeconds = 0.2;
  static constexpr double kProviderPollSeconds = 0.05;
  static constexpr size_t kMaxWaitingPerProvider = 64;

  AnalyticsCenter();
  ~AnalyticsCenter() override;
  AnalyticsCenter(const AnalyticsCenter&) = delete;
  AnalyticsCenter& operator=(const AnalyticsCenter&) = delete;

  /// Makes and starts the providers. Throws std::logic_error when two have one name.
  ServiceStatus Init() override;
  void Reset() override;

  /// Normalises `parameters` in place and starts their delivery to `providers`. Throws
  /// std::invalid_argument, before counting or sending anything, for more than 64 keys.
  void SendEvent(const std::string& key, const std::vector<std::string>& providers, float value,
                 AnalyticsParameters& parameters);
  void SendEvent(const std::string& key, const std::vector<std::string>& providers, float value,
                 AnalyticsParameters&& parameters = {});
  void SendGamePlayEvent(const std::string& key, float value, AnalyticsParameters parameters = {});
  void SendUAEvent(const std::string& key, float value, AnalyticsParameters parameters = {});

  /// Passes the property on, key unchanged, to `providers` (the gameplay providers, with a
  /// warning, when the list is empty) once the centre and each provider are ready.
  void SetUserProperty(const std::string& key, std::optional<int32_t> value,
                       std::vector<std::string> providers = {});
  void SetUserProperty(const std::string& key, std::optional<bool> value,
                       std::vector<std::string> providers = {});
  void SetUserProperty(const std::string& key, std::optional<float> value,
                       std::vector<std::string> providers = {});
  void SetUserProperty(const std::string& key, std::optional<std::string> value,
                       std::vector<std::string> providers = {});
  /// Passes a purchase on to every provider of the configuration; an empty `transactionId`
  /// becomes one made as an event id, the same for all.
  void SendTransaction(const std::string& productId, const std::string& currencyCode,
                       int32_t quantity, double unitPrice, std::string transactionId,
                       const std::string& receipt, const std::string& signature,
                       const std::string& otherInfos);

  /// Runs `callback` once the named provider's start has ended; a warning when there is no such
  /// provider, nothing before Init.
  void RegisterProvidersInitCallBack(const std::string& providerName,
                                     std::function<void()> callback);

  static std::vector<std::string> GetGamePlayProviders();
  /// The gameplay providers without `excluded`.
  static std::vector<std::string> GetGamePlayProviders(std::string_view excluded);
  static std::vector<std::string> GetUAProviders();
  static std::vector<std::string> GetAllProviders();

  /// With a '_' or an ASCII capital in `text`: `text` with every '_' a blank, lower-cased (the
  /// capitals of the Latin, Greek and Cyrillic scripts too). Otherwise none.
  static std::optional<std::string> HarmonizeString(std::string_view text);
  /// 32 lower-case hexadecimal digits of a fresh random 128-bit identifier.
  static std::string NewIdentifier();
  /// "<UTC seconds since 1970>_<NewIdentifier()>", the id of an event.
  static std::string NewEventId(Engine& engine);

  /// The centre among the service host's services; throws std::logic_error when there is none.
  static AnalyticsCenter& OfServices();

  bool IsInit() const { return _isInit; }
  /// The provider of that name, or null.
  std::shared_ptr<IAnalyticsProvider> Provider(std::string_view name) const;

  std::optional<std::string> lastModeNameStarted;
  int32_t lastLevelStarted = -1;
  std::optional<std::string> lastOpenedMenuName;

 private:
  struct ProviderEntry {
    std::string name;
    std::shared_ptr<IAnalyticsProvider> provider;
    std::deque<std::function<void()>> waiting;
    bool polling = false;
  };
  using Table = std::vector<std::shared_ptr<ProviderEntry>>;

  void DefineProviders();
  void InitProviders();
  /// Under the key buffer's lock: keys, reserved keys; then the name, the count and the context.
  void NormalizeEvent(std::string& name, AnalyticsParameters& parameters);
  void CompleteSendingEvent(const std::string& name, const std::vector<std::string>& providers,
                            float value, AnalyticsParameters& callers);
  /// Runs `work` once the centre is initialised, in the order asked for.
  void WaitForInitialization(std::function<void()> work);
  void PollInitialization();
  /// Runs `work` with the provider once it is ready, after what waits for it already.
  void ForOneProvider(const std::string& name, std::function<void(IAnalyticsProvider&)> work);
  void PollProvider(std::shared_ptr<ProviderEntry> entry);
  static void RunGuarded(const std::string& provider, const std::function<void()>& work);
  template <class V>
  void SetUserPropertyAll(const std::string& key, std::optional<V> value,
                          std::vector<std::string> providers);

  Engine& engine;
  std::optional<Table> _providers;
  bool _isInit = false;
  std::deque<std::function<void()>> waitingForInit;
  bool pollingInit = false;
};

}  // namespace cf
