#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analytics/analytics_parameters.h"

namespace cf {

class AnalyticsCenter;

enum class COMPLETION_STATUS : int32_t { FAIL = 0, COMPLETE = 1 };

/// The start and end of a casual game, with attempts at new levels and replays of completed
/// ones counted per game mode across runs (the record "HC_GAME_EVENTS_CACHEKEY" of the data
/// cache, removed at logout). Every event goes through the service host's analytics centre;
/// "the others" are the gameplay providers but "Amplitude". The play clock is GameTimer's.
/// Main thread.
class HyperCasualGameEvents {
 public:
  static constexpr const char* CACHE_KEY = "HC_GAME_EVENTS_CACHEKEY";
  static constexpr const char* PLAY_SKIN = "play skin";
  static constexpr const char* GAME_STARTED = "start game";
  static constexpr const char* GAME_ENDED = "end game";
  static constexpr const char* GAME_ATTEMPT = "game attempt";
  static constexpr const char* GAME_REACHED = "game reached";
  static constexpr const char* GAME_RETRY = "game retry";
  static constexpr const char* GAME_SCORE = "game score";
  static constexpr const char* GAME_TIME = "game time";

  /// Reads the stored counts, once a run.
  static void Init();
  static void StartGame(const std::string& modeName, int32_t level,
                        const AnalyticsParameters& customParameters = {});
  static void StartGame(const std::string& modeName, int32_t level,
                        const std::optional<std::string>& skinName,
                        const AnalyticsParameters& customParameters);
  static void EndGameSuccess(int32_t score, const AnalyticsParameters& customParameters = {});
  static void EndGameFailed(const std::optional<std::string>& deathItem, float completionRate,
                            const AnalyticsParameters& customParameters = {});
  /// For the mode and level of the last StartGame; throws std::logic_error without one.
  static void EndGame(COMPLETION_STATUS status, int32_t score,
                      const std::optional<std::string>& deathItem, float completionRate,
                      const AnalyticsParameters& customParameters);

 private:
  static AnalyticsCenter& Center();
};

}  // namespace cf
