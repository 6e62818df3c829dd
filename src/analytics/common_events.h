#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/engine.h"

namespace cf {

class AnalyticsCenter;

/// How the device reaches the network, sent by its name.
enum class NetworkReachability : int32_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

/// "NotReachable", "ReachableViaCarrierDataNetwork" or "ReachableViaLocalAreaNetwork".
const char* NetworkReachabilityName(NetworkReachability reachability);

/// Where the event sets read the network's reachability: a desktop build reaches it over its
/// local area network; a platform with a carrier network installs its own probe. An engine
/// static; main thread.
struct NetworkReachabilityProbe {
  static NetworkReachabilityProbe& Of(Engine& engine) {
    return engine.Static<NetworkReachabilityProbe>();
  }
  std::function<NetworkReachability()> probe = [] {
    return NetworkReachability::ReachableViaLocalAreaNetwork;
  };
};

/// Menus, reachability and the count of sessions, kept across runs and logouts (the record
/// "COMMON_EVENTS_CACHEKEY" of the data cache). A session is a run that opens or closes a menu.
/// "The others" are the gameplay providers but "Amplitude"; the play clock is GameTimer's.
/// Main thread.
class CommonEvents {
 public:
  static constexpr const char* CACHE_KEY = "COMMON_EVENTS_CACHEKEY";

  /// Once a run: counts this session and stores the count, then sends Reachability and
  /// SessionCountEvent.
  static void Init();
  /// Closes the menu open before, if any, then "open menu".
  static void OpenMenu(const std::string& menu);
  /// "close menu" with the seconds since the last OpenMenu as value and "time".
  static void CloseMenu(const std::string& menu);
  static void Reachability();
  /// "session count" to the others, and their user property of that name.
  static void SessionCountEvent();
  /// "session time" with the play clock as value.
  static void SessionTimeEvent();
};

}  // namespace cf
