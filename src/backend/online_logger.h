#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace cf {

class Engine;

/// On staff devices, records the run's log lines in a cached session record and, at the next
/// start, uploads the sessions of earlier runs to the log collector, forgetting those it
/// accepted. At most 10 ordinary sessions are kept; one in which an error was logged stays until
/// it is uploaded. The record is written at most once a frame (at once after an error) and at
/// the engine's end. The collector's address is the settings' logCollectorUrl; with none, nothing
/// is uploaded. One per engine. Main thread.
class OnlineLogger {
 public:
  static constexpr std::string_view loggerPrefix = "OnlineLogger_";
  static constexpr std::string_view idStoreKey = "OnlineLogger_IdStore";
  static constexpr std::string_view cachedLogsKey = "OnlineLogger_CachedLogs_";
  static constexpr size_t savedSessionsLimit = 10;
  static constexpr std::string_view kRoute = "/api/public/logs/save";

  static void SetCollectorUrl(std::string url);
  /// The collector's address + the route; empty when the collector has none.
  static std::string serviceURL();

  /// Makes the logger when there is none and the device is a staff device.
  static void InstantiateOnGameStart();
  static void DestroyInstance() {}
  /// The logger, or null on a device that has none.
  static OnlineLogger* Instance();

  explicit OnlineLogger(Engine& engine);
  ~OnlineLogger();

  std::string GetCurrentLogsKey() const;
  std::shared_ptr<JSONObject> GetCurrentLogsObject() const;

  int64_t sessionTimeStamp = 0;  ///< Unix milliseconds at creation: the session id.
  std::shared_ptr<JSONArray> cachedLogs = MakeJSONArray();
  bool keepLogsSession = false;
  /// After each upload attempt: the request's parameters and whether it went through.
  Event<const std::shared_ptr<JSONObject>&, bool> LogsSent;

 private:
  void LimitSessions();
  void UploadSessions();
  void OnLogReceived(const LogEntry& entry);
  void WriteRecord();
  std::shared_ptr<JSONObject> Entry(const LogEntry& entry) const;

  Engine& engine;
  bool dirty = false;    ///< Lines came since the record was last written.
  bool writing = false;  ///< The record is being written now.
  /// Held while the logger lives, so that the engine's frame work can tell it has gone.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace cf
