/*
 * Turns event batches and user properties into JSON messages and posts them under an access token
 * that it fetches and renews itself. A body goes straight out while the token is fresh; otherwise
 * it joins the waiting list, which is sent when a token arrives. Fetching runs from GetAccessToken
 * through the key file's opening, polled by Tick, to RequestToken and its answer. The flags and
 * the retry time are shared by both paths, so that one token request runs at a time and a failure
 * waits out its delay. Configure comes before Init, and Init before the calls that use the
 * instance.
 */
#include "analytics/pubsub_wrapper.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "analytics/http_client_manager.h"
#include "engine/core/json.h"
#include "engine/net/web_form.h"
#include "toolkit/base64.h"

namespace cf {

namespace {

constexpr int kTickOrder = 50;

/// The engine's publisher and the settings it is made with.
struct PubSubSlot {
  // Copied into the publisher when Init makes it, so a later Configure does not change one that
  // already exists.
  PubSubSettings settings;
  std::unique_ptr<PubSubWrapper> instance;
};

PubSubSlot& Slot() { return Engine::Current().Static<PubSubSlot>(); }

std::string AttributeText(const PubSubWrapper::AttributeValue& value) {
  struct {
    std::string operator()(bool flag) const { return flag ? "True" : "False"; }
    std::string operator()(int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const { return fmt::format("{}", number); }
    std::string operator()(const std::string& text) const { return text; }
  } visitor;
  return std::visit(visitor, value);
}

/// {"messages": [{"attributes": {...}}, ...]}, one message per attribute set.
std::string MessagesBody(const std::vector<std::shared_ptr<JSONObject>>& attributeSets) {
  auto messages = MakeJSONArray();
  for (const auto& attributes : attributeSets) {
    auto message = MakeJSONObject();
    message->Set("attributes", attributes);
    messages->Add(message);
  }
  auto body = MakeJSONObject();
  body->Set("messages", messages);
  return body->ToString();
}

void SetAttributes(JSONObject& object, const PubSubWrapper::Attributes& attributes) {
  // Set, not Add: an empty text is an attribute like any other.
  for (const auto& [key, value] : attributes)
    object.Set(key, JSONNode::MakeString(AttributeText(value)));
}

std::string Base64UrlOfText(std::string_view text) {
  return PubSubWrapper::Base64UrlEncode(
      {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace

PubSubWrapper::PubSubWrapper(Engine& owner, PubSubSettings given)
    : engine(owner),
      settings(std::move(given)),
      enabled(!settings.pubSubUrl.empty() && !settings.tokenUrl.empty()) {
  // A publisher that is off registers no tick and no shutdown step.
  if (!enabled) return;
  // The transport first, so that its own end comes after this one's.
  HttpClientManager::Of(engine);
  engine.AddPhase(FramePhase::Update, kTickOrder, [this] { Tick(); });
  // The last bodies may still wait for their token when the game quits.
  engine.AddShutdown([this] {
    // Quitting is held up only while bodies wait and a token is held or being fetched. During a
    // retry delay both flags are false, so the game does not sit the delay out.
    HttpClientManager::Of(engine).DrainAtQuit(
        [this] { return !waiting.empty() && (isInitializing || isReady); });
  });
}

PubSubWrapper::~PubSubWrapper() {
  if (keyLoad.valid()) keyLoad.wait();
}

void PubSubWrapper::Configure(PubSubSettings settings) { Slot().settings = std::move(settings); }

void PubSubWrapper::Init() {
  PubSubSlot& slot = Slot();
  if (slot.instance) return;
  slot.instance = std::make_unique<PubSubWrapper>(Engine::Current(), slot.settings);
  slot.instance->GetAccessToken();
}

PubSubWrapper& PubSubWrapper::Instance() {
  PubSubSlot& slot = Slot();
  if (!slot.instance)
    throw std::logic_error(
        "You must call PubSubWrapper.Init() before using its other static methods");
  return *slot.instance;
}

bool PubSubWrapper::IsReady() {
  PubSubWrapper& publisher = Instance();
  // A failure waits for its retry, so asking often does not ask the network often.
  if (!publisher.isReady && !publisher.isInitializing && !publisher.retryAt)
    publisher.GetAccessToken();
  return publisher.isReady;
}

void PubSubWrapper::SendEvents(const std::vector<Event>& events, bool flushing,
                               std::string debugLogs) {
  PubSubWrapper& publisher = Instance();
  if (!publisher.enabled || events.empty()) return;
  publisher.PreparePushMessage({EventsBody(events), kEventsRoute, std::move(debugLogs), flushing});
}

void PubSubWrapper::SetUserProperty(const Attributes& properties, std::string debugLogs) {
  PubSubWrapper& publisher = Instance();
  if (!publisher.enabled) return;
  publisher.PreparePushMessage(
      {UserPropertiesBody(properties), kUserPropertiesRoute, std::move(debugLogs), false});
}

std::string PubSubWrapper::Base64UrlEncode(std::span<const uint8_t> bytes) {
  std::string text = Base64::Encode(bytes);
  // Padding stands only at the end of Base64 text, so cutting from the first '=' removes just
  // that. The single byte 0xFF encodes as "/w==" and ends up as "_w".
  text.erase(std::find(text.begin(), text.end(), '='), text.end());
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  return text;
}

std::string PubSubWrapper::EventsBody(const std::vector<Event>& events) {
  std::vector<std::shared_ptr<JSONObject>> sets;
  for (const Event& event : events) {
    auto attributes = MakeJSONObject();
    attributes->Set("name", JSONNode::MakeString(event.name));
    // Formatted as a float, so 0.1f gives "0.1" and not the longer digits of its widening to
    // double.
    attributes->Set("value", JSONNode::MakeString(fmt::format("{}", event.value)));
    SetAttributes(*attributes, event.parameters);
    sets.push_back(attributes);
  }
  return MessagesBody(sets);
}

std::string PubSubWrapper::UserPropertiesBody(const Attributes& properties) {
  auto attributes = MakeJSONObject();
  SetAttributes(*attributes, properties);
  return MessagesBody({attributes});
}

int64_t PubSubWrapper::NowSeconds() const { return engine.Time().UnixMilliseconds() / 1000; }

bool PubSubWrapper::HoldsFreshToken() const {
  // With a life of 3300 seconds and a margin of 300, a token counts as fresh for the first 2999
  // whole seconds after issue; at 3000 the sum equals the expiry and the comparison fails.
  return isReady && NowSeconds() + kRenewBeforeSeconds < tokenExpiracy;
}

void PubSubWrapper::PreparePushMessage(Body body) {
  if (HoldsFreshToken()) return PushMessage(std::move(body));
  // With 64 bodies waiting, the first is dropped before the new one joins, so the list stays at
  // 64.
  if (waiting.size() >= kMaxWaitingBodies) waiting.erase(waiting.begin());
  waiting.push_back(std::move(body));
  // While a retry is pending the body just waits; Tick starts the request when the delay is over.
  if (!isInitializing && !retryAt) GetAccessToken();
}

void PubSubWrapper::PushMessage(Body body) {
  HttpHeaders headers = HttpClientManager::RequestHeaders();
  headers.emplace_back("Authorization", "Bearer " + accessToken);
  // The routes begin with a slash, so one at the end of the base URL is cut to avoid a double one.
  const std::string url = settings.pubSubUrl.ends_with('/')
                              ? settings.pubSubUrl.substr(0, settings.pubSubUrl.size() - 1)
                              : settings.pubSubUrl;
  // Worked out before the body's texts are moved away below.
  const bool report = !body.flushing && !body.debugLogs.empty();
  if (report) engine.Logger().Info("PubSubWrapper: Sending " + body.debugLogs);
  HttpClientManager::Of(engine)
      .PostJsonAsync(url + body.route, std::move(body.json), std::move(headers))
      .Then([this, report, debugLogs = std::move(body.debugLogs)](const HttpResponse& response) {
        if (response.IsHttpError()) return OnPushFailed(response.error);
        // Only an accepted publish brings the delay back to its start. A new token alone does not,
        // so a service that grants tokens but refuses messages is still asked less and less often.
        retryDelay = kFirstRetrySeconds;
        if (report)
          engine.Logger().Info("PubSubWrapper: Message containing " + debugLogs + " was sent");
      })
      .Catch([this](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& failure) {
          OnPushFailed(failure.what());
        }
      });
}

void PubSubWrapper::OnPushFailed(const std::string& error) {
  // The pushes behind a failed one meet the same fault: only the first of them is reported.
  if (!isReady) return;
  isReady = false;
  engine.Logger().Error("PushMessage failed : " + error);
  // A token request already under way, or a retry already planned, will settle the state by
  // itself. Otherwise the delays run 5, 10, 20, 40, 80, 160 and then 300 seconds, as the doubled
  // 320 is capped.
  if (!isInitializing && !retryAt) {
    retryAt = engine.Time().RealtimeSinceStartup() + retryDelay;
    retryDelay = std::min(retryDelay * 2, kLastRetrySeconds);
  }
}

void PubSubWrapper::GetAccessToken() {
  if (!enabled || isInitializing) return;
  isInitializing = true;
  // Cleared so that Tick does not take the same due retry again.
  retryAt.reset();
  // Once the key is loaded, renewals skip the file and the worker thread.
  if (certificate) return RequestToken();
  // The worker gets copies of the path and password and touches no member; its result reaches the
  // main thread through the future that Tick polls.
  keyLoad = std::async(std::launch::async,
                       [file = settings.keyFile, password = settings.keyFilePassword] {
                         return ServiceAccountKey::Open(file, password);
                       });
}

void PubSubWrapper::Tick() {
  // The zero wait only looks at the state, so a slow file does not hold up the frame. get() leaves
  // the future invalid, so each result is handled once.
  if (keyLoad.valid() && keyLoad.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    OnKeyLoaded(keyLoad.get());
  if (retryAt && engine.Time().RealtimeSinceStartup() >= *retryAt) GetAccessToken();
}

void PubSubWrapper::OnKeyLoaded(KeyResult result) {
  if (auto* failure = std::get_if<ServiceAccountKey::Failure>(&result)) {
    tokenExpiracy = 0;
    return OnTokenFailed(failure->missing
                             ? std::string(kMissingKeyError)
                             : "The PubSubWrapper's key file does not open, events won't be "
                               "sent: " +
                                   failure->message);
  }
  certificate = std::move(std::get<ServiceAccountKey>(result));
  RequestToken();
}

std::pair<std::string, int64_t> PubSubWrapper::GetJwt() const {
  const int64_t issuedAt = NowSeconds();
  // Issued at 1000, the assertion expires at 4300. The same value later serves as the token's
  // expiry, since no lifetime is read from the endpoint's reply.
  const int64_t expiry = issuedAt + kTokenLifeSeconds;
  auto header = MakeJSONObject();
  header->Add("typ", "JWT");
  header->Add("alg", "RS256");
  auto claims = MakeJSONObject();
  claims->Set("iss", JSONNode::MakeString(settings.serviceAccount));
  claims->Set("scope", JSONNode::MakeString(settings.pubSubScope));
  claims->Set("aud", JSONNode::MakeString(settings.tokenUrl));
  claims->Add("iat", issuedAt);
  claims->Add("exp", expiry);
  // The signature covers the encoded header and claims with the dot between them, so this exact
  // text must also be what is sent.
  const std::string input =
      Base64UrlOfText(header->ToString()) + "." + Base64UrlOfText(claims->ToString());
  return {input + "." + Base64UrlOfText(certificate->SignSha256(input)), expiry};
}

void PubSubWrapper::RequestToken() {
  std::string assertion;
  int64_t expiry = 0;
  try {
    std::tie(assertion, expiry) = GetJwt();
  } catch (const std::exception& error) {
    // A signing error has to end here as a failed request: left set, isInitializing would block
    // every later one.
    return OnTokenFailed(std::string("GetAccessToken failed : ") + error.what());
  }
  WebForm form;
  form.AddField("grant_type", "urn:ietf:params:oauth:grant-type:jwt-bearer");
  form.AddField("assertion", std::move(assertion));
  HttpClientManager::Of(engine)
      .PostAsync(settings.tokenUrl, {form.UrlEncoded(), "application/x-www-form-urlencoded"})
      .Then([this, expiry](const HttpResponse& response) {
        if (response.IsHttpError())
          return OnTokenFailed("GetAccessToken failed : " + response.error);
        std::string token;
        try {
          const JSONPtr reply = JSONNode::Parse(response.body);
          if ((*reply)["access_token"].IsString()) token = (*reply)["access_token"].AsString();
        } catch (const std::exception&) {
          // A reply that is no JSON holds no token either; its text is not logged.
        }
        if (token.empty())
          return OnTokenFailed("GetAccessToken failed : the reply holds no access_token");
        OnToken(std::move(token), expiry);
      })
      .Catch([this](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& failure) {
          OnTokenFailed(std::string("GetAccessToken failed : ") + failure.what());
        }
      });
}

void PubSubWrapper::OnTokenFailed(const std::string& message) {
  // Even a token with some minutes left is given up here. The waiting bodies stay queued for the
  // retry.
  isReady = false;
  isInitializing = false;
  engine.Logger().Error(message);
  retryAt = engine.Time().RealtimeSinceStartup() + retryDelay;
  retryDelay = std::min(retryDelay * 2, kLastRetrySeconds);
}

void PubSubWrapper::OnToken(std::string token, int64_t expiry) {
  accessToken = std::move(token);
  tokenExpiracy = expiry;
  isReady = true;
  isInitializing = false;
  retryAt.reset();
  // The list is taken over whole and then cleared, since a moved-from vector has no guaranteed
  // content. The bodies go directly to PushMessage, so none of them can join the list again.
  std::vector<Body> bodies = std::move(waiting);
  waiting.clear();
  for (Body& body : bodies) PushMessage(std::move(body));
}

}  // namespace cf
