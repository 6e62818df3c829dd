/*
 * Turns the loaded map's destruction progress into a win, then into results and a payout. Control
 * runs through events: a loaded level hands over its map, the map's progress reports are tested
 * until the city is fully destroyed, and the flow is then told to continue. GameOverCallback fills
 * the result fields that ClaimRewards later pays from, so it has to run first.
 */
#include "game/game_over/game_over_manager.h"

#include <algorithm>
#include <limits>

#include "framework/coroutine_helper.h"
#include "framework/upgrade_profile.h"
#include "game/analytics/analytics_manager.h"
#include "game/destruction/map_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/volcano/volcano.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "toolkit/time_manipulation.h"

namespace cf::game {

void GameOverManager::Describe(TypeBuilder<GameOverManager>& type) {
  type.Named("Game.GameOverManager")
      .Base<IOCBehaviour>()
      .Mark(IOCExpose{})
      .Field("levelManager", &GameOverManager::levelManager, Dependency{})
      .Field("volcanoProfileManager", &GameOverManager::volcanoProfileManager, Dependency{})
      .Method("GameOverCallback", &GameOverManager::GameOverCallback)
      .Method("ClaimRewards", &GameOverManager::ClaimRewards);
}

void GameOverManager::DOInit() {
  levelManager->levelLoadedEvent.AddOnce(this, &GameOverManager::OnLevelLoaded);
}

void GameOverManager::DoDestroy() {
  if (levelManager) levelManager->levelLoadedEvent.Remove(this, &GameOverManager::OnLevelLoaded);
}

void GameOverManager::OnLevelLoaded() {
  // Clears the flag a previous win may have left in the flow, so each level starts as not won.
  GameFlow::Instance()->SetBool(GameFlowParameters::HasWon, false);
  mapManager = levelManager->CurrentMapManager();
  if (mapManager)
    mapManager->progressUpdatedEvent.AddOnce(this, &GameOverManager::OnProgressUpdated);
}

void GameOverManager::OnProgressUpdated() {
  // Written as a negated >= so that a coefficient that is not a number also counts as not won.
  if (!mapManager || !(mapManager->CompletionCoef() >= 1)) return;
  // Unsubscribing before the win steps keeps later progress reports from starting a second slow
  // motion and a second continue trigger.
  mapManager->progressUpdatedEvent.Remove(this, &GameOverManager::OnProgressUpdated);
  GameFlow::Instance()->SetBool(GameFlowParameters::HasWon, true);
  TimeManipulation::SetTimeScale(kWinTimeScale);
  // Both delayed callbacks capture nothing of this object, so they stay valid if it is destroyed
  // meanwhile. Normal speed returns 1.7 s after the win, and the flow continues 1 s after that.
  CoroutineHelper::ExecuteAfter([] { TimeManipulation::SetTimeScale(1); }, kSlowMotionSeconds);
  CoroutineHelper::ExecuteAfter(
      [] {
        if (Ref<GameFlow> flow = GameFlow::Instance())
          flow->SetTrigger(GameFlowParameters::OnContinue);
      },
      kContinueSeconds);
}

void GameOverManager::GameOverCallback() {
  if (!mapManager) return;
  // In single precision, as the coins have always been counted.
  const float coins = mapManager->MapDestructionCoef() *
                      static_cast<float>(levelManager->CurrentLevel()->fullProgressCoinsEarned);
  // The cast drops the fraction: half the city at 75 full-progress coins gives 37.5, stored as 37.
  coinsEarned = static_cast<int32_t>(coins);
  extraCoins = mapManager->ExtraCoins();
  // Strictly below, so equalling the saved best is no new record.
  beatBest = volcanoProfileManager->BestLevel() < mapManager->MapDestructionCoef();
  newCityUnlocked = true;
  // Raised after the four result fields are set, since listeners may read them at once.
  gameOverTriggeredEvent.Raise();
  if (Ref<AnalyticsManager> analytics = AnalyticsManager::Instance())
    analytics->EndGameEvent(*this);
}

void GameOverManager::ClaimRewards() {
  if (beatBest && mapManager)
    volcanoProfileManager->UpdateProgress(mapManager->MapDestructionCoef());
  if (newCityUnlocked) volcanoProfileManager->UnlockNewCity();
  // Summed wide: the wallet itself holds its coins within the int range.
  const int64_t coins =
      std::clamp<int64_t>(int64_t{coinsEarned} + extraCoins, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max());
  if (Ref<UpgradeProfile> wallet = UpgradeProfile::Instance())
    wallet->AddCoins(static_cast<int32_t>(coins), true);
}

}  // namespace cf::game
