#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/analytics_provider.h"
#include "analytics/strelvox_data_store.h"

namespace cf {

class AnalyticsCenter;

/// The wire names of the collector's payloads.
namespace StrelvoxKeys {
inline constexpr const char* INIT_EVENT_NAME = "session_start";
inline constexpr const char* TRANSAC_EVENT_NAME = "purchase";
inline constexpr const char* PROD_ID = "product_id";
inline constexpr const char* CURR_CODE = "currency_code";
inline constexpr const char* QTY = "quantity";
inline constexpr const char* U_PRICE = "unit_price";
inline constexpr const char* IAP_REVENUE = "iap_total";
inline constexpr const char* TRANSAC_ID = "transaction_id";
inline constexpr const char* TRANSAC_OTHER_INFOS = "other_infos";
inline constexpr const char* EVENT_NAME = "name";
inline constexpr const char* EVENT_VALUE = "value";
inline constexpr const char* EVENT_ID = "id";
inline constexpr const char* DATE = "date";
inline constexpr const char* APP_SLUG = "app_slug";
inline constexpr const char* PLATFORM = "platform";
inline constexpr const char* USER_ID = "user_id";
inline constexpr const char* SESSION_ID = "session_id";
inline constexpr const char* SESSION_NB = "session_number";
inline constexpr const char* SESSION_PLAY_TIME = "session_play_time";
inline constexpr const char* TOTAL_PLAY_TIME = "total_play_time";
inline constexpr const char* APP_VERSION = "app_version";
inline constexpr const char* AB_TEST_NAME = "ab_test_name";
inline constexpr const char* AB_GROUP_NAME = "ab_group_name";
inline constexpr const char* IDFA = "idfa";
inline constexpr const char* ADID = "adid";
inline constexpr const char* COUNTRY = "country";
inline constexpr const char* GENDER = "gender";
inline constexpr const char* NB_SESSIONS = "nb_sessions";
inline constexpr const char* LTV_IAP = "ltv_iap";
inline constexpr const char* LAST_SESSION_DATE = "last_session_date";
inline constexpr const char* INSTALL_DATE = "install_date";
inline constexpr const char* CURRENT_SESSION_DATE = "current_session_date";
inline constexpr const char* CLIENT_TMSTP = "client_ts";
inline constexpr const char* PLATFORM_NAME = "android";

inline constexpr std::array<const char*, 15> eventReservedKeys = {
    EVENT_NAME,        EVENT_VALUE, DATE,         APP_SLUG,      PLATFORM,
    USER_ID,           IDFA,        SESSION_ID,   SESSION_NB,    TOTAL_PLAY_TIME,
    SESSION_PLAY_TIME, APP_VERSION, AB_TEST_NAME, AB_GROUP_NAME, "pellix_device_id"};
inline constexpr std::array<const char*, 6> transacReservedKeys = {
    PROD_ID, CURR_CODE, QTY, U_PRICE, IAP_REVENUE, TRANSAC_ID};
inline constexpr std::array<const char*, 13> userPropReservedKeys = {
    USER_ID,           IDFA,         ADID,        APP_SLUG,        PLATFORM,
    COUNTRY,           GENDER,       NB_SESSIONS, TOTAL_PLAY_TIME, LTV_IAP,
    LAST_SESSION_DATE, INSTALL_DATE, CLIENT_TMSTP};
}  // namespace StrelvoxKeys

/// One prepared event of a batch.
struct StrelvoxEvent {
  std::string name;
  float value = 0;
  AnalyticsParameters parameters;
};

/// The maker's own collector, as a provider: each event the centre hands over becomes a payload
/// (reserved keys moved under "custom_", purchase rules, A/B-test names, the identity, session,
/// play-time and version fields, no empty values), gathered for `kBatchSeconds` and published as
/// one batch; a loss of focus publishes at once. It keeps the session (a new id after
/// `kNewSessionSeconds` away), the user properties and two stored records: the common one
/// (shared by every such provider) and its own.
///
/// The session start, once the service host has started every service, publishes the user
/// properties and the event "session_start". Main thread.
class StrelvoxClient : public IAnalyticsProvider {
 public:
  static constexpr const char* COMMON_DATASTORE = "CommonStrelvoxDataStore";
  static constexpr double kBatchSeconds = 5;
  static constexpr int64_t kNewSessionSeconds = 600;

  StrelvoxClient();
  ~StrelvoxClient() override;

  void Init(const AnalyticsConfigTemplate* config) override;
  void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override;
  void SendTransaction(const std::string& productId, const std::string& currencyCode,
                       int32_t quantity, double unitPrice, const std::string& transactionId,
                       const std::string& receipt, const std::string& signature,
                       const std::string& otherInfos) override;
  void SetUserProperty(const std::string& name, std::optional<int32_t> value) override;
  void SetUserProperty(const std::string& name, std::optional<float> value) override;
  void SetUserProperty(const std::string& name, std::optional<std::string> value) override;
  void SetUserProperty(const std::string& name, std::optional<bool> value) override;

  /// The data-cache key of this provider's own record.
  virtual std::string DATASTORE() const = 0;
  /// Once: keeps the centre, publishes the user properties and sends "session_start".
  virtual void OnServicesManagerInitialized();

  /// Publishes the pending events now, as a flush.
  void FlushBatching();
  void OnAppFocusChanged(bool focusIsOn);

  /// The collector's user id; none before the common record is read.
  static std::optional<std::string> GetUserId();
  /// The session's id, 32 hexadecimal digits.
  static std::string SessionId();
  /// The common record, read (and the run counted) on first use.
  static CommonStrelvoxDataStore& CommonDataStore();

  const SpecificStrelvoxDataStore& DataStore() const { return *dataStore; }
  size_t PendingEvents() const { return _eventsList.size(); }
  bool IsBatching() const { return _isBatching; }

 protected:
  /// Publishes a batch; `flushing` for the one a loss of focus sends.
  virtual void SendFinalEvents(std::vector<StrelvoxEvent> events, bool flushing,
                               std::string debugLogs) = 0;
  virtual void SendAllUserProperties(AnalyticsParameters userProp, std::string debugLogs) = 0;
  /// False when nothing is ever published: events are then dropped as they come.
  virtual bool Publishes() const { return true; }

  bool debugLogEvents = false;

 private:
  void StoreUserProperty(const std::string& name, std::optional<std::string> text);
  AnalyticsParameters GenerateUserPropPayload();
  float GetAndUpdateTotalPlayTime();
  void UpdateEventPayloadWithMandatoryParameters(AnalyticsParameters& parameters);
  void BatchEvents();
  void EndBatch();
  void SaveDataStoreState();
  std::string BatchDebugText(const std::vector<StrelvoxEvent>& events) const;

  std::shared_ptr<SpecificStrelvoxDataStore> dataStore =
      std::make_shared<SpecificStrelvoxDataStore>();
  mutable std::mutex eventsLock;  ///< Guards the pending events and the batch flag together.
  std::vector<StrelvoxEvent> _eventsList;
  bool _isBatching = false;
  float _previousSessionTime = 0;
  AnalyticsCenter* _analyticsCenter = nullptr;
  bool sessionStarted = false;
};

/// The collector's provider that publishes through the cloud pub/sub publisher. With the
/// publisher off (an address missing) it is ready and drops every event and property at once.
class GoogleStrelvox final : public StrelvoxClient {
 public:
  static constexpr const char* kName = "GoogleStrelvox";

  std::string Name() const override { return kName; }
  std::string DATASTORE() const override { return "GoogleStrelvoxDataStore"; }
  bool IsReady() const override;
  void Init(const AnalyticsConfigTemplate* config) override;

 protected:
  void SendFinalEvents(std::vector<StrelvoxEvent> events, bool flushing,
                       std::string debugLogs) override;
  void SendAllUserProperties(AnalyticsParameters userProp, std::string debugLogs) override;
  bool Publishes() const override;

 private:
  bool started = false;  ///< The publisher exists.
};

}  // namespace cf
