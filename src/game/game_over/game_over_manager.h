#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "startup/injection.h"

namespace cf {
class VolcanoProfileManager;
}

namespace cf::game {

class LevelManager;
class MapManager;

/// Watches the loaded city's destruction and declares the level won once every target is down:
/// a short slow motion, then the flow moves on towards GameOver. On entering GameOver
/// (`GameOverCallback`, bound in scene data) it works out the level's results for the results
/// screen. Main thread only.
class GameOverManager final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<GameOverManager>& type);

  static constexpr float kWinTimeScale = 0.37f;
  static constexpr float kSlowMotionSeconds = 1.7f;  ///< Real time.
  static constexpr float kContinueSeconds = 2.7f;    ///< Real time, from the win.

  /// Works out the results and raises gameOverTriggeredEvent; nothing before a city has loaded
  /// or once its map is gone.
  void GameOverCallback();
  /// Saves a beaten best, marks the new city and pays the level's coins.
  void ClaimRewards();

  Ref<MapManager> GetMapManager() const { return mapManager; }
  Ref<LevelManager> GetLevelManager() const { return levelManager; }
  int32_t CoinsEarned() const { return coinsEarned; }
  int32_t ExtraCoins() const { return extraCoins; }
  bool BeatBest() const { return beatBest; }
  bool NewCityUnlocked() const { return newCityUnlocked; }

  Event<> gameOverTriggeredEvent;  ///< The results are ready.

 protected:
  void DOInit() override;
  void DoDestroy() override;

 private:
  void OnLevelLoaded();
  /// The win test, after each destroyed destructible was counted.
  void OnProgressUpdated();

  Ref<LevelManager> levelManager;
  Ref<VolcanoProfileManager> volcanoProfileManager;
  Ref<MapManager> mapManager;
  int32_t coinsEarned = 0;  ///< Coins of the level's destruction progress.
  int32_t extraCoins = 0;   ///< The map's extra coins.
  bool beatBest = false;    ///< The progress is above the saved best.
  bool newCityUnlocked = false;
};

}  // namespace cf::game
