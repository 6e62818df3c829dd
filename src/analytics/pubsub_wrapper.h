#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "analytics/service_account_key.h"
#include "engine/core/engine.h"
#include "engine/net/http_request.h"

namespace cf {

/// Where the publisher sends, and as whom. With `pubSubUrl` or `tokenUrl` empty it is off.
struct PubSubSettings {
  std::string pubSubUrl;       ///< The service's base URL; the topic routes are added to it.
  std::string tokenUrl;        ///< The token endpoint's whole URL, also the assertion's audience.
  std::string pubSubScope;     ///< The access scope asked for with the token.
  std::string serviceAccount;  ///< The service account's e-mail address.
  std::filesystem::path keyFile;  ///< The service account's PKCS#12 key file, whole path.
  std::string keyFilePassword;    ///< Secret: never logged.
};

/// Publishes analytics event batches and user properties as messages to two topics of a cloud
/// publish/subscribe service, each publish authorised by an access token that it obtains itself:
/// a JSON Web Token signed with the service account's key (RS256) is exchanged at the token
/// endpoint under the JWT-bearer grant. A token lives 55 minutes and is renewed once less than 5
/// remain. All traffic goes through HttpClientManager, one request at a time.
///
/// While no token is held, bodies wait (at most `kMaxWaitingBodies`, the oldest dropped first)
/// and go out in order once one arrives. A key file that cannot be opened and a token endpoint
/// that fails are retried after growing delays of the engine's real-time clock, from
/// `kFirstRetrySeconds` up to `kLastRetrySeconds`, each failure logged once. A publish answered
/// with an error status, or not answered, is logged as "PushMessage failed : " and lost; the
/// publisher then renews its token before the next one. The password, the assertion and the
/// token never reach the log.
///
/// One per engine; main thread, except the key file, which opens on a worker thread.
class PubSubWrapper {
 public:
  using AttributeValue = std::variant<bool, int64_t, double, std::string>;
  using Attributes = std::vector<std::pair<std::string, AttributeValue>>;
  /// One event of a batch.
  struct Event {
    std::string name;
    float value = 0;
    Attributes parameters;
  };

  static constexpr int64_t kTokenLifeSeconds = 55 * 60;
  static constexpr int64_t kRenewBeforeSeconds = 5 * 60;
  static constexpr double kFirstRetrySeconds = 5;
  static constexpr double kLastRetrySeconds = 5 * 60;
  static constexpr size_t kMaxWaitingBodies = 64;
  static constexpr const char* kEventsRoute = "/v1/projects/pellix-api/topics/user_event:publish";
  static constexpr const char* kUserPropertiesRoute =
      "/v1/projects/pellix-api/topics/user_property:publish";
  static constexpr const char* kMissingKeyError =
      "Couldn't find the private key for the Strelvox PubSubWrapper, events won't be sent.";

  explicit PubSubWrapper(Engine& engine, PubSubSettings settings);
  ~PubSubWrapper();
  PubSubWrapper(const PubSubWrapper&) = delete;
  PubSubWrapper& operator=(const PubSubWrapper&) = delete;

  /// Hands the current engine's publisher its settings; before Init.
  static void Configure(PubSubSettings settings);
  /// Makes the publisher when there is none and starts its first token request.
  static void Init();
  /// The publisher; throws std::logic_error before Init.
  static PubSubWrapper& Instance();
  /// Whether a token is held.
  static bool IsReady();
  /// Publishes one message per event, in order, to the events topic. A flush does not wait for
  /// the answer and logs no progress; otherwise a non-empty `debugLogs` is logged as the message
  /// leaves and once it was accepted.
  static void SendEvents(const std::vector<Event>& events, bool flushing, std::string debugLogs);
  /// Publishes one message of `properties` to the user-properties topic.
  static void SetUserProperty(const Attributes& properties, std::string debugLogs);

  /// Base64url without padding.
  static std::string Base64UrlEncode(std::span<const uint8_t> bytes);
  static std::string EventsBody(const std::vector<Event>& events);
  static std::string UserPropertiesBody(const Attributes& properties);

  /// False when an address is missing: then everything handed to it is dropped silently.
  bool IsEnabled() const { return enabled; }
  /// The held token's expiry, whole UTC seconds since 1970; 0 before the first token.
  int64_t TokenExpiry() const { return tokenExpiracy; }
  /// Whether a token request (the key file's opening included) is under way.
  bool TokenRequestUnderWay() const { return isInitializing; }
  /// Bodies waiting for a token.
  size_t Waiting() const { return waiting.size(); }

 private:
  struct Body {
    std::string json;
    std::string route;
    std::string debugLogs;
    bool flushing = false;
  };
  using KeyResult = std::variant<ServiceAccountKey, ServiceAccountKey::Failure>;

  int64_t NowSeconds() const;
  bool HoldsFreshToken() const;
  void PreparePushMessage(Body body);
  void PushMessage(Body body);
  void OnPushFailed(const std::string& error);
  /// Starts a token request unless one is under way.
  void GetAccessToken();
  void OnKeyLoaded(KeyResult result);
  void RequestToken();
  void OnTokenFailed(const std::string& message);
  void OnToken(std::string token, int64_t expiry);
  /// The signed assertion and its expiry; throws std::runtime_error when it cannot be signed.
  std::pair<std::string, int64_t> GetJwt() const;
  /// Each frame: a key file that finished opening, and a retry that is due.
  void Tick();

  Engine& engine;
  const PubSubSettings settings;
  const bool enabled;
  std::optional<ServiceAccountKey> certificate;  ///< Loaded once, kept for the run.
  std::future<KeyResult> keyLoad;                ///< The key file opening on a worker thread.
  std::string accessToken;                       ///< Secret: never logged.
  int64_t tokenExpiracy = 0;
  bool isReady = false;
  bool isInitializing = false;
  std::vector<Body> waiting;  ///< In publishing order.
  double retryDelay = kFirstRetrySeconds;
  std::optional<double> retryAt;  ///< Real seconds of the engine's clock.
};

}  // namespace cf
