#include "backend/online_logger.h"

#include <algorithm>
#include <ctime>

#include "backend/data_save.h"
#include "backend/web_request.h"
#include "engine/core/engine.h"
#include "persistence/data_cache.h"
#include "startup/staff.h"

namespace cf {

namespace {

struct LoggerState {
  std::string collectorUrl;
  std::unique_ptr<OnlineLogger> logger;
};

LoggerState& State() { return Engine::Current().Static<LoggerState>(); }

std::string SessionKey(int64_t id) {
  return std::string(OnlineLogger::cachedLogsKey) + std::to_string(id);
}

std::vector<int64_t> IdStore() {
  return DataSave::Get<std::vector<int64_t>>(std::string(OnlineLogger::idStoreKey), {});
}

void SaveIdStore(const std::vector<int64_t>& ids) {
  DataSave::Set(std::string(OnlineLogger::idStoreKey), ids);
}

void ForgetId(int64_t id) {
  std::vector<int64_t> ids = IdStore();
  std::erase(ids, id);
  SaveIdStore(ids);
}

/// 2024-01-31T12:34:56.7890000Z: the round-trip form, seven digits of the second.
std::string IsoDate(int64_t unixMilliseconds) {
  const std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char head[32];
  std::strftime(head, sizeof head, "%Y-%m-%dT%H:%M:%S", &utc);
  char tail[16];
  std::snprintf(tail, sizeof tail, ".%07lldZ",
                static_cast<long long>(unixMilliseconds % 1000) * 10000);
  return std::string(head) + tail;
}

const char* TypeName(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "error";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Info:
      break;
  }
  return "log";
}

}  // namespace

void OnlineLogger::SetCollectorUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  State().collectorUrl = std::move(url);
}

std::string OnlineLogger::serviceURL() {
  const std::string& url = State().collectorUrl;
  return url.empty() ? std::string() : url + std::string(kRoute);
}

OnlineLogger* OnlineLogger::Instance() { return State().logger.get(); }

void OnlineLogger::InstantiateOnGameStart() {
  LoggerState& state = State();
  if (state.logger || !PellixerChecker::IsPellixer()) return;
  state.logger = std::make_unique<OnlineLogger>(Engine::Current());
}

OnlineLogger::OnlineLogger(Engine& engine) : engine(engine) {
  engine.Logger().Info("Create Logger");
  LimitSessions();
  UploadSessions();
  sessionTimeStamp = engine.Time().UnixMilliseconds();
  std::vector<int64_t> ids = IdStore();
  ids.push_back(sessionTimeStamp);
  SaveIdStore(ids);
  engine.Logger().AddListener(this, &OnlineLogger::OnLogReceived);
  auto writeIfDirty = [this, alive = std::weak_ptr<bool>(alive)] {
    if (!alive.expired() && dirty) WriteRecord();
  };
  engine.AddPhase(FramePhase::EndOfFrame, 1000, writeIfDirty);
  engine.AddShutdown(writeIfDirty);
}

OnlineLogger::~OnlineLogger() { engine.Logger().RemoveListeners(this); }

std::string OnlineLogger::GetCurrentLogsKey() const { return SessionKey(sessionTimeStamp); }

std::shared_ptr<JSONObject> OnlineLogger::GetCurrentLogsObject() const {
  return DataCache::GetJSONObject(GetCurrentLogsKey());
}

void OnlineLogger::LimitSessions() {
  std::vector<int64_t> ids = IdStore();
  if (ids.empty()) return;
  std::vector<int64_t> ordinary;
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
    std::shared_ptr<JSONObject> session = DataCache::GetJSONObject(SessionKey(*id));
    if (!session) {
      ForgetId(*id);
    } else if (!(*session)["keepSession"].AsBool()) {
      ordinary.push_back(*id);
    }
  }
  if (ordinary.size() <= savedSessionsLimit) return;
  std::sort(ordinary.begin(), ordinary.end(), std::greater<>());
  for (size_t i = savedSessionsLimit; i < ordinary.size(); ++i) {
    DataCache::RemoveOne(SessionKey(ordinary[i]));
    ForgetId(ordinary[i]);
  }
}

void OnlineLogger::UploadSessions() {
  const std::string url = serviceURL();
  if (url.empty()) return;  // no collector: the sessions wait
  std::vector<int64_t> ids = IdStore();
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
    std::shared_ptr<JSONObject> session = DataCache::GetJSONObject(SessionKey(*id));
    if (!session) {
      ForgetId(*id);
      continue;
    }
    auto request = MakeJSONObject();
    request->Set("logs", session->Get("logs") ? session->Get("logs") : MakeJSONArray());
    const int64_t sent = *id;
    Engine* owner = &engine;
    WebRequest::PostRequest(url, request, 5000)
        .Then([owner, sent, request](const JSONPtr&) {
          owner->Logger().Info("[Online Logger] Logs with id " + std::to_string(sent) +
                               " sent with success !");
          DataCache::RemoveOne(SessionKey(sent));
          ForgetId(sent);
          if (OnlineLogger* logger = Instance()) logger->LogsSent.Raise(request, true);
        })
        .Catch([owner, sent, request, url](std::exception_ptr error) {
          std::string message;
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& caught) {
            message = caught.what();
          }
          owner->Logger().Warning("[Online Logger] Failed to send log with id " +
                                  std::to_string(sent) + " to " + url + " : " + message);
          if (OnlineLogger* logger = Instance()) logger->LogsSent.Raise(request, false);
        });
  }
}

std::shared_ptr<JSONObject> OnlineLogger::Entry(const LogEntry& entry) const {
  const DeviceInfo& device = engine.Device();
  auto json = MakeJSONObject();
  json->Set("log", JSONNode::MakeString(entry.message));
  json->Set("deviceId", JSONNode::MakeString(device.uniqueIdentifier));
  json->Set("deviceName", JSONNode::MakeString(device.model));
  json->Set("service", JSONNode::MakeString(device.applicationIdentifier));
  json->Set("date", JSONNode::MakeString(IsoDate(engine.Time().UnixMilliseconds())));
  json->Set("type", JSONNode::MakeString("app"));
  json->Set("logType", JSONNode::MakeString(TypeName(entry.level)));
  json->Set("stackTrace", JSONNode::MakeString(entry.stackTrace));
  json->Set("env", JSONNode::MakeString("prod"));
  return json;
}

void OnlineLogger::OnLogReceived(const LogEntry& entry) {
  if (writing || !engine.IsMainThread()) return;
  if (entry.level == LogLevel::Error) keepLogsSession = true;
  cachedLogs->Add(Entry(entry));
  dirty = true;
  if (entry.level == LogLevel::Error) WriteRecord();
}

void OnlineLogger::WriteRecord() {
  writing = true;
  dirty = false;
  auto record = MakeJSONObject();
  record->Add("keepSession", keepLogsSession);
  record->Set("sessionId", JSONNode::MakeString(""));
  record->Set("logs", cachedLogs);
  DataCache::CacheJSONObject(GetCurrentLogsKey(), record, -1, TIME_UNIT::Milliseconds, false);
  writing = false;
}

}  // namespace cf
