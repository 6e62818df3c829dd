/*
 * Reports the start of a game, a city unlock and the end of a game to the analytics centre, with
 * level data from the profile manager. OnCreate publishes the instance through an engine-held
 * slot, and DOInit fetches the centre; while there is none, the send is skipped. EndGameEvent also
 * stores the level played, which later start and end events use to tell whether a stage was
 * repeated.
 */
#include "game/analytics/analytics_manager.h"

#include "analytics/analytics_center.h"
#include "game/destruction/map_manager.h"
#include "game/game_over/game_over_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/volcano/volcano.h"
#include "startup/services.h"

namespace cf::game {

namespace {
// Reached through the current engine's statics, so the instance is looked up per engine and not in
// a global of the process.
struct ManagerSlot {
  Ref<AnalyticsManager> manager;
};
}  // namespace

void AnalyticsManager::Describe(TypeBuilder<AnalyticsManager>& type) {
  type.Named("Game.AnalyticsManager")
      .Base<IOCBehaviour>()
      .Mark(IOCExpose{})
      .Field("volcanoProfileManager", &AnalyticsManager::volcanoProfileManager, Dependency{});
}

Ref<AnalyticsManager> AnalyticsManager::Instance() {
  return Engine::Current().Static<ManagerSlot>().manager;
}

void AnalyticsManager::OnCreate() {
  IOCBehaviour::OnCreate();
  // A manager created later replaces the earlier one in the slot.
  Engine::Current().Static<ManagerSlot>().manager = Ref<AnalyticsManager>(this);
}

void AnalyticsManager::DOInit() {
  Ref<ServicesManager> host = ServicesManager::Instance();
  // The centre is left as it was when the host is absent or not yet instantiated.
  if (host && host->IsInstantiated()) analyticsCenter = host->GetService<AnalyticsCenter>();
}

void AnalyticsManager::StartGameEvent() {
  Engine::Current().Logger().Info("start game event");
  if (!analyticsCenter) return;
  analyticsCenter->SendEvent(START_GAME_EVENT, AnalyticsCenter::GetGamePlayProviders(), 0,
                             {{LEVEL_FIELD, volcanoProfileManager->Level()},
                              {LEVEL_STAYED, stageAlreadyDone},
                              {BIOME_FIELD, volcanoProfileManager->Biome()}});
}

void AnalyticsManager::UnlockNewCity() {
  Engine::Current().Logger().Info("unlock new city event");
  if (!analyticsCenter) return;
  analyticsCenter->SendEvent(UNLOCK_NEW_CITY_EVENT, AnalyticsCenter::GetGamePlayProviders(), 0,
                             {{LEVEL_FIELD, volcanoProfileManager->Level()}});
}

void AnalyticsManager::EndGameEvent(const GameOverManager& gameOverManager) {
  // Read outside the check for a centre because the stage record at the end needs it either way,
  // so `volcanoProfileManager` must be set even when nothing is sent.
  const int32_t level = volcanoProfileManager->Level();
  if (analyticsCenter) {
    Ref<LevelManager> levels = gameOverManager.GetLevelManager();
    Ref<MapManager> map = gameOverManager.GetMapManager();
    // Any missing link falls back to a neutral value: without a level manager or volcano the boost
    // counts are 0, and without a map the progress is 0.
    Ref<Volcano> volcano = levels ? levels->CurrentVolcano() : nullptr;
    const float progress = map ? map->MapDestructionCoef() : 0.0f;
    // Sent before the stage fields change, so LEVEL_STAYED carries the flag that the previous
    // ending left, the same one a start event after that ending reports.
    analyticsCenter->SendEvent(
        END_GAME_EVENT, AnalyticsCenter::GetGamePlayProviders(), progress,
        {{BEAT_BEST_FIELD, gameOverManager.BeatBest()},
         {NEW_CITY_FIELD, gameOverManager.NewCityUnlocked()},
         {LEVEL_FIELD, level},
         {LEVEL_STAYED, stageAlreadyDone},
         {BIOME_FIELD, volcanoProfileManager->Biome()},
         {PROGRESS_FIELD, progress},
         {BOOST_LAVA_COUNT, volcano ? volcano->BoostLavaCount() : 0},
         {BOOST_ERUPTION_COUNT, volcano ? volcano->BoostExplosionCount() : 0},
         {BOOST_EARTHQUAKE_COUNT, volcano ? volcano->BoostEarthquakeCount() : 0}});
  }
  // The comparison must come before `lastStageId` is overwritten, or it would hold every time.
  // Endings at levels 4, 4 and 5 give true at the second and false at the third.
  stageAlreadyDone = lastStageId == level;
  lastStageId = level;
}

}  // namespace cf::game
