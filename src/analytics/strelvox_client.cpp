/*
 * Completes analytics events, gathers them into timed batches and hands them to a pub/sub
 * publisher. SendEvent renames, fills in and queues an event; the first one queued starts a timer,
 * and EndBatch or FlushBatching empties the queue into SendFinalEvents, which GoogleStrelvox
 * implements. User properties skip the queue and go out as a whole set. Identity and session live
 * in one shared state, while play time, revenue and properties belong to the provider's own
 * record. GoogleStrelvox::Init must run first, because events are dropped until it has set
 * `started`.
 */
#include "analytics/strelvox_client.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <sstream>

#include "analytics/analytics_center.h"
#include "analytics/analytics_timers.h"
#include "analytics/device_identifier_manager.h"
#include "analytics/idfa_manager.h"
#include "analytics/pubsub_wrapper.h"
#include "cloud/application.h"
#include "persistence/data_cache.h"
#include "startup/services.h"
#include "toolkit/drune_log.h"
#include "toolkit/game_timer.h"
#include "toolkit/main_thread_executor.h"

namespace cf {

namespace {

/// What the collector's providers share: the common record, the session and the last loss of
/// focus.
struct StrelvoxShared {
  std::mutex lock;  ///< Guards the common record's loading.
  // Null until CommonDataStore() has run; GetUserId() relies on that to answer none.
  std::shared_ptr<CommonStrelvoxDataStore> common;
  // Negative means that no loss of focus is waiting to be judged by OnAppFocusChanged.
  int64_t lostFocusTsInSeconds = -1;
  // Made with the struct itself, so a session id exists before any focus change; OnAppFocusChanged
  // replaces it after a long absence.
  std::string sessionId = AnalyticsCenter::NewIdentifier();
};

StrelvoxShared& Shared() { return Engine::Current().Static<StrelvoxShared>(); }

// The division drops the milliseconds: 1714552200999 becomes 1714552200.
int64_t NowSeconds() { return Engine::Current().Time().UnixMilliseconds() / 1000; }

/// The UTC time now as 2024-05-01T08:30:00Z.
std::string DateText() {
  const std::time_t seconds = static_cast<std::time_t>(NowSeconds());
  std::tm parts{};
  // gmtime_r fills the caller's struct rather than a static buffer shared between threads. The
  // text takes 20 characters and a terminator, which fits the 32 bytes.
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

void CacheRecord(std::string_view key, std::shared_ptr<JSONBasedClass> record) {
  // The record is turned into JSON at this moment, so a later change to it reaches the cache only
  // through another call. `record` must not be null.
  DataCache::CacheJSONObject(key, record->ToJSON(), -1, TIME_UNIT::Milliseconds, false);
}

void SetIfAny(AnalyticsParameters& parameters, std::string_view key,
              const std::optional<std::string>& text) {
  // None is stored as an empty AnalyticsValue (std::monostate), which SendEvent and
  // GenerateUserPropPayload filter out before sending. An empty string is a value and passes that
  // filter.
  parameters.Set(key, text ? AnalyticsValue(*text) : AnalyticsValue());
}

/// Takes `parameters` under "custom_" where their keys are reserved by `keys`.
template <class Keys>
bool HoldsAll(const AnalyticsParameters& parameters, const Keys& keys) {
  // Only looks and changes nothing: the first missing key answers false, and an empty list of keys
  // answers true.
  for (const char* key : keys)
    if (!parameters.Has(key)) return false;
  return true;
}

std::string HyphenatedIdentifier() {
  const std::string hex = AnalyticsCenter::NewIdentifier();
  // Cuts 32 digits into groups of 8, 4, 4, 4 and 12. An identifier shorter than 20 characters
  // would make substr throw.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

}  // namespace

// The common record ------------------------------------------------------------------------------

CommonStrelvoxDataStore& StrelvoxClient::CommonDataStore() {
  // Loads or creates the shared record on the first call and counts the run there; later calls
  // return the same object. The reference stays good because StrelvoxShared keeps the owning
  // pointer.
  StrelvoxShared& shared = Shared();
  // The mutex is not recursive, so nothing called below may come back to CommonDataStore() or
  // GetUserId() on this thread.
  std::lock_guard hold(shared.lock);
  if (shared.common) return *shared.common;
  std::shared_ptr<CommonStrelvoxDataStore> record =
      DataCache::GetOne<CommonStrelvoxDataStore>(COMMON_DATASTORE);
  if (!record) {
    record = std::make_shared<CommonStrelvoxDataStore>();
    record->userId = AnalyticsCenter::NewIdentifier();
    if (std::shared_ptr<Application> application =
            ApplicationSettings::Get().GetSelectedApplication())
      record->appSlug = application->Slug;
    record->installDate = DateText();
    // With the current date equal to the install date, the shift further down gives a first run
    // its install date as last session date.
    record->currentSessionDate = record->installDate;
  }
  Ref<ServicesManager> host = ServicesManager::Instance();
  // The lambda holds the record by shared pointer, so the record outlives a wait for the services.
  // It looks the host up again when it runs, since there may have been none at registration.
  auto takeIdfa = [record] {
    if (Ref<ServicesManager> services = ServicesManager::Instance())
      if (IdfaManager* consent = services->GetService<IdfaManager>())
        record->idfa = consent->GetIdfa();
  };
  if (host && host->IsInitialized())
    takeIdfa();
  else
    ServicesManagerEvents::AddOnServicesInitialized(record.get(), takeIdfa);
  // Reached once per StrelvoxShared, because the early return above catches later calls: a stored
  // count of 4 becomes 5, however many providers ask.
  record->nb_sessions += 1;
  // The old current date has to move before it is overwritten, or the previous session's date
  // would be lost.
  record->lastSessionDate = record->currentSessionDate;
  record->currentSessionDate = DateText();
  // The data store reads an absent text as an empty string. Turning it back to none keeps the A/B
  // fields out of payloads when no test is set.
  if (record->abTestName && record->abTestName->empty()) record->abTestName.reset();
  if (record->abGroupName && record->abGroupName->empty()) record->abGroupName.reset();
  shared.common = record;
  CacheRecord(COMMON_DATASTORE, record);
  return *record;
}

std::optional<std::string> StrelvoxClient::GetUserId() {
  StrelvoxShared& shared = Shared();
  std::lock_guard hold(shared.lock);
  // Does not load the record, because loading would also count a session.
  return shared.common ? shared.common->userId : std::nullopt;
}

std::string StrelvoxClient::SessionId() { return Shared().sessionId; }

// Start ------------------------------------------------------------------------------------------

StrelvoxClient::StrelvoxClient() { CommonDataStore(); }

StrelvoxClient::~StrelvoxClient() {
  // At the engine's end the timers and the host's events went first, with every other static.
  Engine* engine = Engine::TryCurrent();
  // Without a running engine the timers and host events can't be reached, so there is nothing left
  // to unregister.
  if (!engine || engine->IsQuitting()) return;
  // Both the batch timer and the start handler captured `this` and must not fire after
  // destruction. Pending events are not published here: the derived part is already gone, and
  // SendFinalEvents is pure virtual in this class.
  AnalyticsTimers::Of(*engine).Cancel(this);
  ServicesManagerEvents::RemoveOnServicesInitialized(this);
}

// `config` is dereferenced without a check, so an override must turn null away first, as
// GoogleStrelvox::Init does. The object must already be owned by a shared pointer, or
// weak_from_this() gives an empty pointer and the focus handlers do nothing.
void StrelvoxClient::Init(const AnalyticsConfigTemplate* config) {
  std::weak_ptr<IAnalyticsProvider> self = weak_from_this();
  // The handlers hold a weak pointer, so they neither keep the provider alive nor touch it once it
  // is destroyed.
  MainThreadExecutor::ExecuteOnEachApplicationFocus([self](bool focus) {
    if (auto client = std::static_pointer_cast<StrelvoxClient>(self.lock()))
      if (!focus) client->FlushBatching();
  });
  MainThreadExecutor::ExecuteOnEachApplicationFocus([self](bool focus) {
    if (auto client = std::static_pointer_cast<StrelvoxClient>(self.lock()))
      client->OnAppFocusChanged(focus);
  });
  configuration = *config;
  // A stored record replaces the default one made with the object; without one, the default stays
  // and is written to the cache by the save that follows.
  if (std::shared_ptr<SpecificStrelvoxDataStore> stored =
          DataCache::GetOne<SpecificStrelvoxDataStore>(DATASTORE()))
    dataStore = stored;
  SaveDataStoreState();
  ServicesManagerEvents::AddOnServicesInitialized(this, [this] { OnServicesManagerInitialized(); });
}

void StrelvoxClient::OnServicesManagerInitialized() {
  // The flag is raised before anything is sent, so a repeated call can't start the session twice.
  if (sessionStarted) return;
  sessionStarted = true;
  if (Ref<ServicesManager> host = ServicesManager::Instance())
    _analyticsCenter = host->GetService<AnalyticsCenter>();
  // The none value stores no property named "init"; the call only makes StoreUserProperty send the
  // current set. The typed optional picks the text overload, where a bare std::nullopt would be
  // ambiguous.
  SetUserProperty("init", std::optional<std::string>());
  SendEvent(StrelvoxKeys::INIT_EVENT_NAME, 1,
            {{StrelvoxKeys::EVENT_ID, AnalyticsCenter::NewEventId(Engine::Current())}});
}

// Events -----------------------------------------------------------------------------------------

void StrelvoxClient::SendEvent(const std::string& key, float value,
                               AnalyticsParameters parameters) {
  // Dropping comes before any other work, so an "ab" event that is not published does not change
  // the stored test either.
  if (!Publishes()) return;
  std::string name = key;
  // Keys with blanks take underscores: "custom level" becomes "custom_level".
  AnalyticsParameters reformatted;
  for (const auto& [parameter, held] : parameters) {
    std::string wire = parameter;
    std::replace(wire.begin(), wire.end(), ' ', '_');
    reformatted.Set(wire, held);
  }
  parameters = std::move(reformatted);
  // Runs on the underscored keys, so "user id" is caught as the reserved "user_id". It also has to
  // precede the mandatory fields, which use these same reserved names on purpose.
  EventParametersKeys::RenameForbiddenKeys(name, parameters, StrelvoxKeys::eventReservedKeys);

  // A purchase keeps its keys and name only when it holds all of them.
  if (!HoldsAll(parameters, StrelvoxKeys::transacReservedKeys)) {
    // An event carrying product_id but not the other five purchase keys can't pass for a purchase;
    // even with none of them, the name "purchase" becomes "custom_purchase".
    EventParametersKeys::RenameForbiddenKeys(name, parameters, StrelvoxKeys::transacReservedKeys);
    if (name == StrelvoxKeys::TRANSAC_EVENT_NAME) name = "custom_" + name;
  }

  // "ab <test> <group>" announces an A/B test.
  if (name.starts_with("ab ")) {
    std::vector<std::string> parts;
    std::istringstream words(name);
    std::string part;
    size_t blanks = std::count(name.begin(), name.end(), ' ');
    while (std::getline(words, part, ' ')) parts.push_back(part);
    // Both counts are needed. "ab colour red" has two blanks and three parts and sets test
    // "colour", group "red". "ab colour " also has two blanks, but getline yields no last empty
    // part, so it is ignored.
    if (blanks == 2 && parts.size() == 3) {
      CommonStrelvoxDataStore& common = CommonDataStore();
      // Written to the shared record before the mandatory fields are read, so this very event
      // already carries the new test, as do later events of other such providers.
      common.abTestName = parts[1];
      common.abGroupName = parts[2];
    }
  }

  UpdateEventPayloadWithMandatoryParameters(parameters);
  AnalyticsParameters present;
  for (const auto& [parameter, held] : parameters)
    if (!std::holds_alternative<std::monostate>(held)) present.Set(parameter, held);

  // One lock covers the push and the flag check, so EndBatch can't empty the queue between them
  // and leave this event without a timer. The payload is built before it, which keeps the shared
  // record's lock from nesting inside this one.
  std::lock_guard hold(eventsLock);
  _eventsList.push_back({std::move(name), value, std::move(present)});
  if (!_isBatching) BatchEvents();
}

void StrelvoxClient::UpdateEventPayloadWithMandatoryParameters(AnalyticsParameters& parameters) {
  const CommonStrelvoxDataStore& common = CommonDataStore();
  SetIfAny(parameters, StrelvoxKeys::AB_TEST_NAME, common.abTestName);
  SetIfAny(parameters, StrelvoxKeys::AB_GROUP_NAME, common.abGroupName);
  parameters.Set(StrelvoxKeys::DATE, DateText());
  SetIfAny(parameters, StrelvoxKeys::APP_SLUG, common.appSlug);
  parameters.Set(StrelvoxKeys::PLATFORM, std::string(StrelvoxKeys::PLATFORM_NAME));
  SetIfAny(parameters, StrelvoxKeys::USER_ID, common.userId);
  SetIfAny(parameters, StrelvoxKeys::IDFA, common.idfa);
  SetIfAny(parameters, EventParametersKeys::DEVICE_ID,
           DeviceIdentifierManager::GetDeviceIdentifier());
  parameters.Set(StrelvoxKeys::SESSION_ID, SessionId());
  parameters.Set(StrelvoxKeys::SESSION_NB, common.nb_sessions);
  // The cast drops the fraction: 12.9 seconds are sent as 12.
  parameters.Set(StrelvoxKeys::SESSION_PLAY_TIME, static_cast<int32_t>(GameTimer::GetTime()));
  parameters.Set(StrelvoxKeys::TOTAL_PLAY_TIME, static_cast<int32_t>(GetAndUpdateTotalPlayTime()));
  parameters.Set(StrelvoxKeys::APP_VERSION, Engine::Current().Device().applicationVersion);
}

float StrelvoxClient::GetAndUpdateTotalPlayTime() {
  const float now = GameTimer::GetTime();
  // Adds only the time since the last call, so asking often does not count twice: with 100 stored,
  // calls at 30 and 50 seconds give 130 and 150.
  dataStore->totalPlayTime += now - _previousSessionTime;
  _previousSessionTime = now;
  return dataStore->totalPlayTime;
}

// Batches ----------------------------------------------------------------------------------------

void StrelvoxClient::BatchEvents() {
  // Called with eventsLock held, so the timer must not run EndBatch from inside After(). The
  // window is not extended by later events: one at 0 seconds and one at 4 leave together at 5.
  _isBatching = true;
  AnalyticsTimers::Of(Engine::Current()).After(this, kBatchSeconds, [this] { EndBatch(); });
}

void StrelvoxClient::EndBatch() {
  std::vector<StrelvoxEvent> taken;
  {
    std::lock_guard hold(eventsLock);
    if (_eventsList.empty()) return;  // a flush took them
    // The events are taken under the lock and sent after it is released, so publishing doesn't
    // hold up SendEvent. Clearing the flag in the same block lets the next event open a new
    // window.
    taken = std::move(_eventsList);
    // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly.
    _eventsList.clear();
    _isBatching = false;
  }
  // The text must be made first, as the next line moves the events away.
  std::string debug = BatchDebugText(taken);
  SendFinalEvents(std::move(taken), false, std::move(debug));
  SaveDataStoreState();
}

void StrelvoxClient::FlushBatching() {
  std::vector<StrelvoxEvent> taken;
  {
    std::lock_guard hold(eventsLock);
    // SendEvent raises the flag with the first event queued, so a lowered flag means nothing is
    // pending.
    if (!_isBatching) return;
    if (debugLogEvents)
      Engine::Current().Logger().Info(
          fmt::format("{} - FlushBatching: sending {} events", Name(), _eventsList.size()));
    taken = std::move(_eventsList);
    _eventsList.clear();
    _isBatching = false;
  }
  // The timer of the flushed batch would otherwise fire during the next window and cut it short.
  AnalyticsTimers::Of(Engine::Current()).Cancel(this);
  std::string debug = BatchDebugText(taken);
  SendFinalEvents(std::move(taken), true, std::move(debug));
  SaveDataStoreState();
}

std::string StrelvoxClient::BatchDebugText(const std::vector<StrelvoxEvent>& events) const {
  if (!debugLogEvents) return {};
  std::string text = events.size() <= 1 ? "event [" : "events [";
  for (size_t i = 0; i < events.size(); ++i) {
    if (i) text += ", ";
    // An event without an id still shows its trailing underscore, as in "events [session_start_12,
    // buy_]" for an id of 12 and a missing one.
    const AnalyticsValue* id = events[i].parameters.Find(StrelvoxKeys::EVENT_ID);
    text += events[i].name + "_" + (id ? AnalyticsValueText(*id) : std::string());
  }
  return text + "]";
}

void StrelvoxClient::SaveDataStoreState() {
  CacheRecord(DATASTORE(), dataStore);
  // Called for its effect: it makes sure the shared record is loaded, since CacheRecord on the
  // next line dereferences it.
  CommonStrelvoxDataStore& common = CommonDataStore();
  CacheRecord(COMMON_DATASTORE, std::shared_ptr<JSONBasedClass>(Shared().common));
  (void)common;
}

// Sessions ---------------------------------------------------------------------------------------

void StrelvoxClient::OnAppFocusChanged(bool focusIsOn) {
  StrelvoxShared& shared = Shared();
  if (!focusIsOn) {
    shared.lostFocusTsInSeconds = NowSeconds();
    return;
  }
  // Covers both a gain of focus with no loss before it and an absence that another provider has
  // already handled.
  if (shared.lostFocusTsInSeconds < 0) return;
  // With focus lost at second 1000, a return at 1599 keeps the session and one at 1600 starts a
  // new one.
  if (NowSeconds() - shared.lostFocusTsInSeconds < kNewSessionSeconds) return;
  if (debugLogEvents)
    Engine::Current().Logger().Info(
        "Updating the Strelvox session_id because the app was on background for more than 10 "
        "min.");
  shared.sessionId = AnalyticsCenter::NewIdentifier();
  // The time is shared, so resetting it stops the next provider's handler from replacing the id
  // again for the same absence.
  shared.lostFocusTsInSeconds = -1;
}

// User properties --------------------------------------------------------------------------------

void StrelvoxClient::StoreUserProperty(const std::string& name, std::optional<std::string> text) {
  // A none value or an empty name stores nothing, yet the set is still sent below. A stored
  // property stays in memory until the next SaveDataStoreState().
  if (text && !name.empty()) {
    std::string key = name;
    for (const char* reserved : StrelvoxKeys::userPropReservedKeys)
      if (name == reserved) {
        DruneLog::LogWarning("The key '" + name +
                             "' can't be used for an user property, it will be renamed 'custom_" +
                             name + "'.");
        // "country", for example, is kept as "custom_country"; under its own name it would clash
        // with the payload's field.
        key = "custom_" + name;
        break;
      }
    dataStore->SetProperty(key, std::move(*text));
  }
  if (!Publishes()) return;
  SendAllUserProperties(GenerateUserPropPayload(),
                        debugLogEvents ? "userProperty_" + HyphenatedIdentifier() : "");
}

void StrelvoxClient::SetUserProperty(const std::string& name, std::optional<int32_t> value) {
  StoreUserProperty(name, value ? std::optional(AnalyticsValueText(*value)) : std::nullopt);
}
void StrelvoxClient::SetUserProperty(const std::string& name, std::optional<float> value) {
  StoreUserProperty(name, value ? std::optional(AnalyticsValueText(*value)) : std::nullopt);
}
void StrelvoxClient::SetUserProperty(const std::string& name, std::optional<std::string> value) {
  StoreUserProperty(name, std::move(value));
}
void StrelvoxClient::SetUserProperty(const std::string& name, std::optional<bool> value) {
  StoreUserProperty(name, value ? std::optional(AnalyticsValueText(*value)) : std::nullopt);
}

AnalyticsParameters StrelvoxClient::GenerateUserPropPayload() {
  const CommonStrelvoxDataStore& common = CommonDataStore();
  AnalyticsParameters payload;
  SetIfAny(payload, StrelvoxKeys::USER_ID, common.userId);
  SetIfAny(payload, StrelvoxKeys::APP_SLUG, common.appSlug);
  payload.Set(StrelvoxKeys::PLATFORM, std::string(StrelvoxKeys::PLATFORM_NAME));
  SetIfAny(payload, StrelvoxKeys::IDFA, common.idfa);
  SetIfAny(payload, StrelvoxKeys::ADID, common.adid);
  SetIfAny(payload, StrelvoxKeys::COUNTRY, common.country);
  SetIfAny(payload, StrelvoxKeys::GENDER, common.gender);
  payload.Set(StrelvoxKeys::NB_SESSIONS, common.nb_sessions);
  // Also advances the stored play time, so building a payload changes the provider's record.
  payload.Set(StrelvoxKeys::TOTAL_PLAY_TIME, static_cast<int32_t>(GetAndUpdateTotalPlayTime()));
  payload.Set(StrelvoxKeys::LTV_IAP, dataStore->ltv_iap);
  SetIfAny(payload, StrelvoxKeys::LAST_SESSION_DATE, common.lastSessionDate);
  SetIfAny(payload, StrelvoxKeys::INSTALL_DATE, common.installDate);
  payload.Set(StrelvoxKeys::CLIENT_TMSTP, NowSeconds());
  // Stored properties can be added beside the fixed fields because StoreUserProperty has already
  // renamed reserved names.
  for (const auto& [key, text] : dataStore->userProperties) payload.Set(key, text);
  AnalyticsParameters present;
  for (const auto& [key, value] : payload)
    if (!std::holds_alternative<std::monostate>(value)) present.Set(key, value);
  return present;
}

// Purchases --------------------------------------------------------------------------------------

void StrelvoxClient::SendTransaction(const std::string& productId, const std::string& currencyCode,
                                     int32_t quantity, double unitPrice,
                                     const std::string& transactionId, const std::string&,
                                     const std::string&, const std::string& otherInfos) {
  // Amounts go out in hundredths: a unit price of 2.5 and a quantity of 2 give unit_price 250 and
  // iap_total 500.
  const double total = unitPrice * 100 * quantity;
  // The pointer is null until OnServicesManagerInitialized fills it. The event names this provider
  // as its target and holds all six purchase keys, so SendEvent leaves its name and keys as they
  // are.
  if (_analyticsCenter)
    _analyticsCenter->SendEvent(StrelvoxKeys::TRANSAC_EVENT_NAME, {Name()}, 0,
                                {{StrelvoxKeys::PROD_ID, productId},
                                 {StrelvoxKeys::CURR_CODE, currencyCode},
                                 {StrelvoxKeys::QTY, quantity},
                                 {StrelvoxKeys::U_PRICE, unitPrice * 100},
                                 {StrelvoxKeys::IAP_REVENUE, total},
                                 {StrelvoxKeys::TRANSAC_ID, transactionId},
                                 {StrelvoxKeys::TRANSAC_OTHER_INFOS, otherInfos}});
  // Added before the payload is built, so the set sent next already includes this purchase.
  dataStore->ltv_iap += total;
  if (Publishes())
    SendAllUserProperties(GenerateUserPropPayload(),
                          debugLogEvents ? "userProperty_" + HyphenatedIdentifier() : "");
}

// The pub/sub provider ---------------------------------------------------------------------------

namespace {

PubSubWrapper::Attributes AttributesOf(const AnalyticsParameters& parameters) {
  PubSubWrapper::Attributes attributes;
  for (const auto& [key, value] : parameters)
    attributes.emplace_back(key, AnalyticsValueText(value));
  return attributes;
}

}  // namespace

bool GoogleStrelvox::IsReady() const {
  // A started provider is ready at once when the publisher is disabled; otherwise it waits for the
  // publisher.
  return started && (!PubSubWrapper::Instance().IsEnabled() || PubSubWrapper::IsReady());
}

bool GoogleStrelvox::Publishes() const { return started && PubSubWrapper::Instance().IsEnabled(); }

void GoogleStrelvox::Init(const AnalyticsConfigTemplate* config) {
  // `started` stays false on this path, so the provider is not ready and drops what it is given.
  if (!config) return WarningAboutNullConfig();
  PubSubWrapper::Init();
  // Set before the base Init because Publishes() reads it; an event sent during that call would
  // otherwise be dropped.
  started = true;
  StrelvoxClient::Init(config);
  debugLogEvents = config->debugLogEvents;
  FlushInitCallBacks();
}

void GoogleStrelvox::SendFinalEvents(std::vector<StrelvoxEvent> events, bool flushing,
                                     std::string debugLogs) {
  std::vector<PubSubWrapper::Event> batch;
  batch.reserve(events.size());
  // The names are moved out, which is fine because this method owns the events; the parameters are
  // turned into text attributes.
  for (StrelvoxEvent& event : events)
    batch.push_back({std::move(event.name), event.value, AttributesOf(event.parameters)});
  PubSubWrapper::SendEvents(batch, flushing, std::move(debugLogs));
}

void GoogleStrelvox::SendAllUserProperties(AnalyticsParameters userProp, std::string debugLogs) {
  PubSubWrapper::SetUserProperty(AttributesOf(userProp), std::move(debugLogs));
}

}  // namespace cf
