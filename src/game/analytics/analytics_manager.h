#pragma once

#include <cstdint>

#include "startup/injection.h"

namespace cf {
class AnalyticsCenter;
class VolcanoProfileManager;
}  // namespace cf

namespace cf::game {

class GameOverManager;

/// The gameplay events of the volcano loop: "startGame" when the eruption starts, "endGame" with
/// the results of a level, "unlockNewCity" once the level moved on. Each goes to the analytics
/// centre's gameplay providers, with the parameters in a fixed order. "levelStayed" tells whether
/// the last two "endGame" of this run were at the same level (the first compares with level 0).
/// Without an analytics centre among the services nothing is sent. Main thread.
class AnalyticsManager final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<AnalyticsManager>& type);

  static constexpr const char* START_GAME_EVENT = "startGame";
  static constexpr const char* END_GAME_EVENT = "endGame";
  static constexpr const char* UNLOCK_NEW_CITY_EVENT = "unlockNewCity";
  static constexpr const char* BEAT_BEST_FIELD = "beatBest";
  static constexpr const char* NEW_CITY_FIELD = "newCityUnlocked";
  static constexpr const char* LEVEL_FIELD = "level";
  static constexpr const char* LEVEL_STAYED = "levelStayed";
  static constexpr const char* BIOME_FIELD = "biome";
  static constexpr const char* PROGRESS_FIELD = "progress";
  static constexpr const char* BOOST_LAVA_COUNT = "upgradeLavaCount";
  static constexpr const char* BOOST_ERUPTION_COUNT = "upgradeEruptionCount";
  static constexpr const char* BOOST_EARTHQUAKE_COUNT = "upgradeEarthquakeCount";

  /// The manager of the running game, or null.
  static Ref<AnalyticsManager> Instance();

  void StartGameEvent();
  void UnlockNewCity();
  void EndGameEvent(const GameOverManager& gameOverManager);

  bool StageAlreadyDone() const { return stageAlreadyDone; }

 protected:
  void OnCreate() override;
  void DOInit() override;
  void DoDestroy() override {}

 private:
  Ref<VolcanoProfileManager> volcanoProfileManager;
  AnalyticsCenter* analyticsCenter = nullptr;  ///< Owned by the service host.
  bool stageAlreadyDone = false;
  int32_t lastStageId = 0;
};

}  // namespace cf::game
