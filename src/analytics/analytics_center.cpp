/*
 * Takes events, user properties and purchases from the game and passes them to the analytics
 * back-ends through two queues. Init builds the table of providers, starts them and only then
 * opens the first queue, which holds work sent before the centre was ready. An event is first
 * normalised and counted, then goes through that queue, and ForOneProvider puts it into a second
 * queue for a provider that is not ready yet. Timers poll both queues while something waits.
 * Provider lists come from the configuration and are matched by name against the table, so a
 * listed name may have no provider behind it.
 */
#include "analytics/analytics_center.h"

#include <fmt/format.h>

#include <random>
#include <stdexcept>

#include "analytics/analytics_timers.h"
#include "analytics/device_identifier_manager.h"
#include "analytics/facebook_analytics.h"
#include "analytics/game_analytics_provider.h"
#include "analytics/strelvox_client.h"
#include "engine/core/preferences.h"
#include "engine/core/utf8.h"
#include "startup/staff.h"
#include "toolkit/drune_log.h"

namespace cf {

namespace {

// Followed by the normalised event name, as in "event_occurence_level start". The counts are
// stored under these keys, so a change of the spelling would cut every event off from its count so
// far.
constexpr const char* kOccurrencePrefix = "event_occurence_";

/// A buffer of key slots, made once, used under its own lock.
struct KeyBuffer {
  // Held by the user of the buffer from before Fill until after Clear; neither method takes it
  // itself.
  std::mutex lock;
  std::array<std::string, EventParametersKeys::kMaxKeys> slots;

  /// Copies the keys of `parameters` into the slots; throws for too many.
  size_t Fill(const AnalyticsParameters& parameters) {
    // Checked before a slot or the map is touched: 64 parameters pass, 65 throw with nothing
    // changed.
    if (parameters.size() > slots.size())
      throw std::invalid_argument(
          fmt::format("an analytics event holds {} parameters; at most {} are allowed",
                      parameters.size(), slots.size()));
    size_t count = 0;
    // The users set and remove entries while they walk the keys, which would invalidate iterators
    // into the map, so they walk these copies instead. Assigning lets a slot use again the storage
    // it already has.
    for (const auto& [key, value] : parameters) slots[count++].assign(key);
    return count;
  }
  void Clear(size_t count) {
    for (size_t i = 0; i < count; ++i) slots[i].clear();
  }
};
// Two distinct types, so that each use asks the engine for a static of its own, with its own lock
// and slots.
struct CenterKeys : KeyBuffer {};
struct RenamingKeys : KeyBuffer {};

/// The small letter of a capital of the Latin, Greek or Cyrillic script; other code points stay.
char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  // 0xD7 is the multiplication sign, in the middle of the capitals.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // Must stand before the range of pairs below, which would turn 0x130 into 0x131, the dotless i.
  if (c == 0x130) return 'i';
  if (c == 0x178) return 0xFF;
  // In these blocks a capital is followed directly by its small letter. Here capitals are even,
  // 0x100 giving 0x101; in the next ranges they are odd, 0x139 giving 0x13A. 0x138 and 0x149 have
  // no capital beside them and fall between the ranges.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 0) ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  // The accented Greek capitals lie apart from the plain ones, at several distances from their
  // small letters: 0x388 gives 0x3AD here, 0x38E gives 0x3CD below.
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
    return (c % 2 == 0) ? c + 1 : c;
  return c;
}

// Preferred to the template for a text, which needs no conversion.
std::string TextOf(const std::optional<std::string>& value) { return value.value_or("null"); }
template <class V>
std::string TextOf(const std::optional<V>& value) {
  return value ? AnalyticsValueText(AnalyticsValue(*value)) : "null";
}

}  // namespace

// Reserved keys ----------------------------------------------------------------------------------

void EventParametersKeys::RenameForbiddenKeys(std::string_view, AnalyticsParameters& parameters,
                                              const std::vector<std::string_view>& reservedKeys) {
  KeyBuffer& buffer = Engine::Current().Static<RenamingKeys>();
  std::lock_guard hold(buffer.lock);
  const size_t count = buffer.Fill(parameters);
  for (size_t i = 0; i < count; ++i) {
    // Refers to the slot and not to the map's entry, so it stays valid when the entry is removed
    // below.
    const std::string& key = buffer.slots[i];
    for (std::string_view reserved : reservedKeys) {
      if (key != reserved) continue;
      // Copied out first, because Set may grow the map's storage and leave the pointer from Find
      // dangling. "id" becomes "custom_id" at the end of the map, or takes the place of the value
      // already under "custom_id".
      AnalyticsValue value = *parameters.Find(key);
      parameters.Set("custom_" + key, std::move(value));
      parameters.Remove(key);
      // The key is gone now. If the reserved list named it twice, going on would dereference the
      // null that Find returns.
      break;
    }
  }
  buffer.Clear(count);
}

// The order here is the order of the provider table, and so the order in which the providers are
// started.
AnalyticsProviderRegistry::AnalyticsProviderRegistry()
    : factories{[] { return std::make_shared<FacebookAnalytics>(); },
                [] { return std::make_shared<GameAnalyticsProvider>(); },
                [] { return std::make_shared<GoogleStrelvox>(); }} {}

// The centre -------------------------------------------------------------------------------------

void AnalyticsCenter::Describe(TypeBuilder<AnalyticsCenter>& type) {
  type.Named("Pellix.Analytics.AnalyticsCenter").Implements<IService>();
}

AnalyticsCenter::AnalyticsCenter() : engine(Engine::Current()) {}

AnalyticsCenter::~AnalyticsCenter() {
  // At the engine's end the timers went first, with every other static.
  if (!engine.IsQuitting()) Reset();
}

// The order matters. Properties set while the providers are being made wait in the queue, the
// providers start, and _isInit is set before the poll, which would otherwise only arm its timer
// again. With the queue emptied, the device id goes straight on to the providers.
ServiceStatus AnalyticsCenter::Init() {
  DefineProviders();
  InitProviders();
  _isInit = true;
  PollInitialization();  // what waited goes on now
  if (DeviceIdentifierManager::CanUseDeviceIdentifier())
    SetUserProperty(EventParametersKeys::DEVICE_ID, DeviceIdentifierManager::GetDeviceIdentifier(),
                    GetGamePlayProviders());
  return ServiceStatus::SUCCESS;
}

void AnalyticsCenter::Reset() {
  AnalyticsTimers& timers = AnalyticsTimers::Of(engine);
  // The timer callbacks hold a bare pointer to the centre, so they have to be cancelled before it
  // goes away. Provider polls are registered under their entry's address and are cancelled while
  // the table still lists them.
  timers.Cancel(this);
  if (_providers)
    for (const auto& entry : *_providers) timers.Cancel(entry.get());
  pollingInit = false;
  _isInit = false;
  // Deliveries waiting for a provider go with its entry. Work in the centre's own queue stays and
  // goes on at the next Init.
  _providers.reset();
  lastModeNameStarted.reset();
  lastLevelStarted = -1;
  lastOpenedMenuName.reset();
}

void AnalyticsCenter::DefineProviders() {
  // Filled on the side, so that a duplicate name throws with the former table still in place.
  Table table;
  for (const auto& make : AnalyticsProviderRegistry::Of(engine).factories) {
    std::shared_ptr<IAnalyticsProvider> provider = make();
    const std::string name = provider->Name();
    for (const auto& entry : table)
      if (entry->name == name) throw std::logic_error("two analytics providers are named " + name);
    table.push_back(std::make_shared<ProviderEntry>(ProviderEntry{name, std::move(provider)}));
  }
  _providers = std::move(table);
  // At the first start _isInit is still false, so this waits in the queue until the providers have
  // started. The explicit optional picks the overload; a bare bool would fit several of them
  // equally well.
  SetUserProperty("is Pellixer", std::optional<bool>(PellixerChecker::IsPellixer("")),
                  GetGamePlayProviders());
}

// Starts each provider with the first template whose name matches, ignoring ASCII case. A provider
// without a template is not started but keeps its place in the table.
void AnalyticsCenter::InitProviders() {
  const auto lower = [](std::string_view text) {
    std::string out(text);
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which it is
    // undefined.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  for (const auto& entry : *_providers) {
    for (const AnalyticsConfigTemplate& config : AnalyticsProviderConfig::Instance()) {
      if (lower(config.name) != lower(entry->name)) continue;
      try {
        entry->provider->SetUserConsent(true);
        // Points into the engine-wide configuration list and not at a loop copy, so the address
        // stays good after this loop.
        entry->provider->Init(&config);
      } catch (const std::exception& error) {
        DruneLog::LogError(
            DruneLog::LogSource::Analytics,
            "The " + entry->name + " provider did not start and is left out: " + error.what());
        // Only marked here, since erasing would break the loop over the table. The erase below
        // keeps the rule that an entry in the table has a provider, on which ForOneProvider and
        // PollProvider rely.
        entry->provider.reset();
      }
      break;
    }
  }
  std::erase_if(*_providers, [](const auto& entry) { return !entry->provider; });
}

std::shared_ptr<IAnalyticsProvider> AnalyticsCenter::Provider(std::string_view name) const {
  if (!_providers) return nullptr;
  for (const auto& entry : *_providers)
    if (entry->name == name) return entry->provider;
  return nullptr;
}

std::optional<std::string> AnalyticsCenter::HarmonizeString(std::string_view text) {
  bool changes = false;
  // Only '_' and ASCII capitals trigger a rewrite, but a rewrite then lowers the other scripts
  // too: "École" gives none, while "École_1" gives "école 1".
  for (char c : text) changes = changes || c == '_' || (c >= 'A' && c <= 'Z');
  if (!changes) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto [code, length] = utf8::DecodeAt(text, at);
    // A replacement character really present in the text takes three bytes in UTF-8, so a length
    // of one marks a byte that could not be decoded.
    if (code == utf8::kReplacement && length == 1) {
      out += text[at];  // not UTF-8: kept as it is
    } else {
      utf8::Append(out, code == '_' ? U' ' : Lower(code));
    }
    at += length;
  }
  return out;
}

std::string AnalyticsCenter::NewIdentifier() {
  std::random_device device;
  // Each draw gives 32 bits, so a half takes two. The first is widened before the shift, as
  // shifting a 32-bit value by 32 is undefined. The zero padding in the format keeps the length at
  // 32 digits.
  const auto half = [&] { return (uint64_t{device()} << 32) | device(); };
  return fmt::format("{:016x}{:016x}", half(), half());
}

std::string AnalyticsCenter::NewEventId(Engine& engine) {
  // The whole-number division drops the milliseconds: 12999 gives 12.
  return fmt::format("{}_{}", engine.Time().UnixMilliseconds() / 1000, NewIdentifier());
}

// Events -----------------------------------------------------------------------------------------

void AnalyticsCenter::SendEvent(const std::string& key, const std::vector<std::string>& providers,
                                float value, AnalyticsParameters&& parameters) {
  // A named parameter is an lvalue, so this picks the other overload and does not call itself.
  // What normalising adds is lost with the temporary.
  SendEvent(key, providers, value, parameters);
}

void AnalyticsCenter::SendEvent(const std::string& key, const std::vector<std::string>& providers,
                                float value, AnalyticsParameters& parameters) {
  // Only a warning: the event is still normalised and counted, and the delivery loop then has
  // nothing to go through.
  if (providers.empty())
    DruneLog::LogWarning(
        DruneLog::LogSource::Analytics,
        "No providers defined for event with key '" + key + "', not sending anything!");
  std::string name = key;
  NormalizeEvent(name, parameters);
  CompleteSendingEvent(name, providers, value, parameters);
}

void AnalyticsCenter::SendGamePlayEvent(const std::string& key, float value,
                                        AnalyticsParameters parameters) {
  // The map was taken by value, so the caller's own map gets neither the new keys nor the id.
  SendEvent(key, GetGamePlayProviders(), value, parameters);
}

void AnalyticsCenter::SendUAEvent(const std::string& key, float value,
                                  AnalyticsParameters parameters) {
  SendEvent(key, GetUAProviders(), value, parameters);
}

void AnalyticsCenter::NormalizeEvent(std::string& name, AnalyticsParameters& parameters) {
  if (!parameters.empty()) {
    KeyBuffer& buffer = engine.Static<CenterKeys>();
    std::lock_guard hold(buffer.lock);
    const size_t count = buffer.Fill(parameters);
    for (size_t i = 0; i < count; ++i) {
      std::string key = buffer.slots[i];
      const AnalyticsValue* value = parameters.Find(key);
      // An earlier step can have taken this key away. With "Id" then "id", "Id" is harmonised onto
      // "id", moved on to "custom id" and "id" is removed, so the second slot finds nothing.
      if (!value) continue;
      if (std::holds_alternative<std::monostate>(*value)) {
        parameters.Remove(key);
        continue;
      }
      if (std::optional<std::string> harmonized = HarmonizeString(key)) {
        // Copied before Remove, because the pointer refers into the map. The harmonised key
        // replaces an equal one already there: "Level_X" set to 1 beside "level x" set to 2 leaves
        // "level x" with 1.
        AnalyticsValue moved = *value;
        parameters.Remove(key);
        parameters.Set(*harmonized, std::move(moved));
        key = std::move(*harmonized);
      }
      // Comes after harmonising so that other spellings are caught too: "Menu" becomes "menu" and
      // then "custom menu".
      for (const char* reserved : EventParametersKeys::eventReservedKeys) {
        if (key != reserved) continue;
        AnalyticsValue moved = *parameters.Find(key);
        parameters.Set("custom " + key, std::move(moved));
        parameters.Remove(key);
        break;
      }
    }
    buffer.Clear(count);
  }
  // Done before counting, so "Level_Up" and "level up" share one count.
  if (std::optional<std::string> harmonized = HarmonizeString(name)) name = std::move(*harmonized);

  Preferences& preferences = engine.Static<Preferences>();
  const std::string counter = kOccurrencePrefix + name;
  const int32_t occurrence = preferences.GetInt(counter) + 1;
  // Stored 4, this event gets 5 and 5 is stored, whether or not it is delivered later. A map used
  // for a second event still holds this key, which then moves to "custom occurence".
  parameters.Set(EventParametersKeys::EVENT_OCC, occurrence);
  preferences.SetInt(counter, occurrence);

  // The context is read when the event is sent, so a waiting event keeps the menu, mode and level
  // of that moment. Empty names count as none, and level 0 is a real level while -1 means none.
  if (lastOpenedMenuName && !lastOpenedMenuName->empty())
    parameters.Set(EventParametersKeys::MENU, *lastOpenedMenuName);
  if (lastModeNameStarted && !lastModeNameStarted->empty())
    parameters.Set(EventParametersKeys::MODE, *lastModeNameStarted);
  if (lastLevelStarted >= 0) parameters.Set(EventParametersKeys::LEVEL, lastLevelStarted);
}

void AnalyticsCenter::CompleteSendingEvent(const std::string& name,
                                           const std::vector<std::string>& providers, float value,
                                           AnalyticsParameters& callers) {
  // Delivered now, the caller's map gets the id too.
  if (_isInit && waitingForInit.empty()) callers.Set(EventParametersKeys::ID, NewEventId(engine));
  // The map is copied into the closure, since the caller's may be gone when the work runs.
  WaitForInitialization([this, name, providers, value, parameters = callers]() mutable {
    if (providers.empty())
      DruneLog::LogWarning("Event " + name + " couldn't be sent because no provider was given.");
    // Missing only when the event had to wait, so its seconds then tell the time of delivery. Set
    // before the loop, so that the providers share one id.
    if (!parameters.Has(EventParametersKeys::ID))
      parameters.Set(EventParametersKeys::ID, NewEventId(engine));
    for (const std::string& provider : providers)
      ForOneProvider(provider, [name, value, parameters](IAnalyticsProvider& target) {
        target.SendEvent(name, value, parameters);
      });
  });
}

// Waiting ----------------------------------------------------------------------------------------

void AnalyticsCenter::WaitForInitialization(std::function<void()> work) {
  // New work may run at once only if nothing waits before it; otherwise it would overtake older
  // work.
  if (_isInit && waitingForInit.empty()) return work();
  waitingForInit.push_back(std::move(work));
  // The flag keeps a second timer from being armed while one is pending.
  if (!pollingInit) {
    pollingInit = true;
    AnalyticsTimers::Of(engine).After(this, kCenterPollSeconds, [this] { PollInitialization(); });
  }
}

void AnalyticsCenter::PollInitialization() {
  if (!_isInit) {
    AnalyticsTimers::Of(engine).After(this, kCenterPollSeconds, [this] { PollInitialization(); });
    return;
  }
  pollingInit = false;
  // Moved out first, because running work may queue more and would change the deque under the
  // loop. A moved-from deque has no guaranteed content, hence the clear, as WaitForInitialization
  // tests for emptiness.
  std::deque<std::function<void()>> due = std::move(waitingForInit);
  waitingForInit.clear();
  for (auto& work : due) work();
}

// Keeps one failed delivery from stopping those after it. A throw out of PollProvider's loop would
// leave the rest waiting with no timer armed until another delivery came.
void AnalyticsCenter::RunGuarded(const std::string& provider, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    DruneLog::LogWarning(DruneLog::LogSource::Analytics,
                         "The " + provider + " provider refused a delivery: " + error.what());
  }
}

void AnalyticsCenter::ForOneProvider(const std::string& name,
                                     std::function<void(IAnalyticsProvider&)> work) {
  if (!_providers) return;
  std::shared_ptr<ProviderEntry> entry;
  for (const auto& candidate : *_providers)
    if (candidate->name == name) entry = candidate;
  if (!entry) return;  // a listed back-end without a provider here
  // Shares ownership of the provider, so it lives as long as the delivery. Capturing the entry
  // instead would make a cycle, as the entry's queue holds this closure.
  std::function<void()> deliver = [provider = entry->provider, work = std::move(work)] {
    work(*provider);
  };
  // A ready provider with older deliveries still waiting gets this one at the back of the queue,
  // which keeps the order.
  if (entry->waiting.empty() && entry->provider->IsReady()) return RunGuarded(entry->name, deliver);
  // With 64 waiting, the 65th pushes out the first.
  if (entry->waiting.size() >= kMaxWaitingPerProvider) entry->waiting.pop_front();
  entry->waiting.push_back(std::move(deliver));
  if (!entry->polling) {
    entry->polling = true;
    AnalyticsTimers::Of(engine).After(entry.get(), kProviderPollSeconds,
                                      [this, entry] { PollProvider(entry); });
  }
}

void AnalyticsCenter::PollProvider(std::shared_ptr<ProviderEntry> entry) {
  // While the provider is not ready, polling stays true, so ForOneProvider arms no second timer
  // for this entry.
  if (!entry->provider->IsReady()) {
    AnalyticsTimers::Of(engine).After(entry.get(), kProviderPollSeconds,
                                      [this, entry] { PollProvider(entry); });
    return;
  }
  entry->polling = false;
  while (!entry->waiting.empty()) {
    // Taken out of the queue before it runs, because a delivery may itself send to this provider
    // and so add to the queue or drop its front.
    std::function<void()> deliver = std::move(entry->waiting.front());
    entry->waiting.pop_front();
    RunGuarded(entry->name, deliver);
  }
}

// User properties and purchases ------------------------------------------------------------------

template <class V>
void AnalyticsCenter::SetUserPropertyAll(const std::string& key, std::optional<V> value,
                                         std::vector<std::string> providers) {
  if (providers.empty()) {
    providers = GetGamePlayProviders();
    DruneLog::LogWarning(
        DruneLog::LogSource::Analytics,
        fmt::format("UserProperty {}:{} was set to an empty list of providers. It has been sent "
                    "to gameplay providers by default.",
                    key, TextOf(value)));
  }
  // The list was settled at the call, so a wait does not change who gets the property. A value of
  // none is passed on as none.
  WaitForInitialization([this, key, value, providers] {
    for (const std::string& provider : providers)
      ForOneProvider(provider, [key, value](IAnalyticsProvider& target) {
        target.SetUserProperty(key, value);
      });
  });
}

// These overloads fix the types for which the template is used, so its body can stay in this
// source file.
void AnalyticsCenter::SetUserProperty(const std::string& key, std::optional<int32_t> value,
                                      std::vector<std::string> providers) {
  SetUserPropertyAll(key, value, std::move(providers));
}
void AnalyticsCenter::SetUserProperty(const std::string& key, std::optional<bool> value,
                                      std::vector<std::string> providers) {
  SetUserPropertyAll(key, value, std::move(providers));
}
void AnalyticsCenter::SetUserProperty(const std::string& key, std::optional<float> value,
                                      std::vector<std::string> providers) {
  SetUserPropertyAll(key, value, std::move(providers));
}
void AnalyticsCenter::SetUserProperty(const std::string& key, std::optional<std::string> value,
                                      std::vector<std::string> providers) {
  SetUserPropertyAll(key, std::move(value), std::move(providers));
}

void AnalyticsCenter::SendTransaction(const std::string& productId, const std::string& currencyCode,
                                      int32_t quantity, double unitPrice, std::string transactionId,
                                      const std::string& receipt, const std::string& signature,
                                      const std::string& otherInfos) {
  const std::vector<std::string> providers = GetAllProviders();
  WaitForInitialization([=, this]() mutable {
    // Made once, ahead of the loop; the closure is mutable for this assignment. A purchase skips
    // NormalizeEvent, so it has no occurrence count or context.
    if (transactionId.empty()) transactionId = NewEventId(engine);
    for (const std::string& provider : providers)
      ForOneProvider(provider, [=](IAnalyticsProvider& target) {
        target.SendTransaction(productId, currencyCode, quantity, unitPrice, transactionId, receipt,
                               signature, otherInfos);
      });
  });
}

void AnalyticsCenter::RegisterProvidersInitCallBack(const std::string& providerName,
                                                    std::function<void()> callback) {
  if (!_providers) return;
  // A provider whose start failed has left the table, so asking for it ends in the warning below.
  if (std::shared_ptr<IAnalyticsProvider> provider = Provider(providerName))
    return provider->RegisterInitializationCallBack(std::move(callback));
  DruneLog::LogWarning("The provider '" + providerName +
                       "' you registered a CallBack for can't be found");
}

// Provider lists ---------------------------------------------------------------------------------

std::vector<std::string> AnalyticsCenter::GetGamePlayProviders() {
  std::vector<std::string> names;
  // Names come from the configuration alone, whether or not a provider of that name was made;
  // ForOneProvider passes over those without one.
  for (const auto& config : AnalyticsProviderConfig::Instance())
    if (config.useForGamePlay) names.push_back(config.name);
  return names;
}

std::vector<std::string> AnalyticsCenter::GetGamePlayProviders(std::string_view excluded) {
  std::vector<std::string> names = GetGamePlayProviders();
  // Compares exactly, case included; a name not in the list removes nothing.
  std::erase(names, std::string(excluded));
  return names;
}

std::vector<std::string> AnalyticsCenter::GetUAProviders() {
  std::vector<std::string> names;
  for (const auto& config : AnalyticsProviderConfig::Instance())
    if (config.useForUA) names.push_back(config.name);
  return names;
}

std::vector<std::string> AnalyticsCenter::GetAllProviders() {
  std::vector<std::string> names;
  for (const auto& config : AnalyticsProviderConfig::Instance()) names.push_back(config.name);
  return names;
}

AnalyticsCenter& AnalyticsCenter::OfServices() {
  Ref<ServicesManager> host = ServicesManager::Instance();
  // No host and a host without the centre both end as null, so one check covers the two.
  AnalyticsCenter* center = host ? host->GetService<AnalyticsCenter>() : nullptr;
  if (!center) throw std::logic_error("there is no analytics centre among the services");
  return *center;
}

}  // namespace cf
