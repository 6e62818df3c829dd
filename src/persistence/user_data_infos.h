#pragma once

#include <string_view>

namespace cf {

/// The application version with which this player first played, kept in the data cache's JSON
/// side under "FIRST_VERSION_PLAYED_BY_USER" (removed at logout), and whether this run recorded
/// it. One for each engine, made on first read. Main thread.
class UserDataInfos {
 public:
  static constexpr std::string_view FIRST_VERSION_PLAYED = "FIRST_VERSION_PLAYED_BY_USER";

  /// The one instance; making it runs SaveFirstVersionPlayed.
  static UserDataInfos& Instance();

  UserDataInfos() { SaveFirstVersionPlayed(); }

  /// Records the device's application version, unless the cache holds an entry already.
  void SaveFirstVersionPlayed();

  /// Whether this run recorded the first-played version.
  bool isFirstSession = false;
};

}  // namespace cf
