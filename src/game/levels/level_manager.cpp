/*
 * Picks a city for the saved level and swaps its scene in. The choice rests on the profile's
 * level, the biome list and a random draw; the swap runs through asynchronous scene operations.
 * MainMenu passes to ContinueMainMenu once the old scene is gone, that passes to LoadCurrentLevel,
 * and OnLevelSceneLoaded ends the chain, with changingCity held throughout. The chosen cities and
 * biomes are kept between calls, so going back to the menu without a win loads the same city
 * again. AdditiveScenesLoader stands apart and shares no state with the manager.
 */
#include "game/levels/level_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "framework/coroutine_helper.h"
#include "framework/list_extension.h"
#include "framework/objects_pool.h"
#include "framework/static_data_manager.h"
#include "framework/upgrade_profile.h"
#include "game/analytics/analytics_manager.h"
#include "game/destruction/map_manager.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/volcano/volcano.h"
#include "toolkit/time_manipulation.h"

namespace cf::game {

void LevelManager::Describe(TypeBuilder<LevelManager>& type) {
  type.Named("Game.LevelManager")
      .Base<IOCBehaviour>()
      .Mark(IOCExpose{})
      .Field("volcanoLevelDatas", &LevelManager::volcanoLevelDatas)
      .Field("volcanoBiomeDatas", &LevelManager::volcanoBiomeDatas)
      .Field("volcanoProfileManager", &LevelManager::volcanoProfileManager, Dependency{})
      .Method("MainMenu", &LevelManager::MainMenu)
      .Method("StartEruption", &LevelManager::StartEruption)
      .Method("IncrementLevel", &LevelManager::IncrementLevel);
}

void LevelManager::OnAuthor() {
  // One filled list is enough to leave both alone, so a scene that sets only cities gets no biomes
  // added here.
  if (!volcanoLevelDatas.empty() || !volcanoBiomeDatas.empty()) return;
  Ref<StaticDataManager> data = World::Current().FindObjectOfType<StaticDataManager>();
  if (!data || !data->Db()) return;
  volcanoLevelDatas = data->GetAssets<CityData>().value_or(std::vector<Ref<CityData>>{});
  volcanoBiomeDatas = data->GetAssets<BiomeData>().value_or(std::vector<Ref<BiomeData>>{});
  // Null entries go before the sort, whose comparison reads `order` through each reference.
  std::erase_if(volcanoLevelDatas, [](const Ref<CityData>& city) { return !city; });
  std::erase_if(volcanoBiomeDatas, [](const Ref<BiomeData>& biome) { return !biome; });
  std::stable_sort(
      volcanoBiomeDatas.begin(), volcanoBiomeDatas.end(),
      [](const Ref<BiomeData>& a, const Ref<BiomeData>& b) { return a->order < b->order; });
}

void LevelManager::DOInit() { Engine::Current().Time().SetTargetFrameRate(60); }

// Choosing ---------------------------------------------------------------------------------------

LevelManager::BiomeLevel LevelManager::WalkBiomes(int32_t level) const {
  // A negative level gets the zero default before the list is looked at, so this path does not
  // throw even without a playable biome.
  if (level < 0) return {};
  auto played = [](const Ref<BiomeData>& biome) { return biome && biome->levelCount > 0; };
  // One turn through the list plays every biome once; whole turns are skipped at once, so that
  // a huge level costs no more than a small one.
  int64_t turn = 0;
  // The sum is 64-bit because several large level counts together can pass the 32-bit range.
  for (const Ref<BiomeData>& biome : volcanoBiomeDatas)
    if (played(biome)) turn += biome->levelCount;
  if (turn == 0)
    throw std::logic_error(
        "the level manager's biome list has no biome with a positive levelCount; give at least "
        "one biome some levels");
  // With counts 2 and 3 a turn is 5 levels. Level 8 leaves 3; the first biome takes 2 of them, 1
  // is left, and the result is biome 1, level 1.
  int64_t left = level % turn;
  // The loop needs no end test: `left` is below the sum of the playable counts, so some biome
  // takes it before the index runs out.
  for (size_t index = 0;; ++index) {
    const Ref<BiomeData>& biome = volcanoBiomeDatas[index];
    if (!played(biome)) continue;
    // Both the test and the subtraction skip unplayed biomes, yet the index still counts them, so
    // it can be used directly on volcanoBiomeDatas.
    if (left < biome->levelCount) return {static_cast<int32_t>(index), static_cast<int32_t>(left)};
    left -= biome->levelCount;
  }
}

int32_t LevelManager::GetBiomeFromGlobalLevel(int32_t level) const {
  return WalkBiomes(level).biome;
}

int32_t LevelManager::GetBiomeLevelFromGlobalLevel(int32_t level) const {
  return WalkBiomes(level).level;
}

// Two calls for one level may return different cities, which is why UpdateLevels stores what it
// draws instead of asking again later.
Ref<CityData> LevelManager::GetVolcanoLevelData(int32_t level) const {
  const int32_t biome = GetBiomeFromGlobalLevel(level);
  std::vector<Ref<CityData>> candidates;
  for (const Ref<CityData>& city : volcanoLevelDatas)
    if (city && city->levelConditions.MeetConditions(level, biome)) candidates.push_back(city);
  if (candidates.empty()) return nullptr;
  return Framework::Utils::ListExtension::GetRandom(candidates);
}

// Read from the profile at each call and not cached here, so a choice made after the profile moves
// on sees the new level.
int32_t LevelManager::SavedLevel() const { return volcanoProfileManager->Level(); }

void LevelManager::UpdateBiomes() {
  const int32_t level = SavedLevel();
  const BiomeLevel at = WalkBiomes(level);
  currentBiome = volcanoBiomeDatas[static_cast<size_t>(at.biome)];
  // This writes into the shared biome asset, so whoever holds the same BiomeData sees the level
  // reached.
  currentBiome->currentLevel = at.level;
  // The remainder wraps the last biome to the first: with 3 biomes, index 2 is followed by (2 + 1)
  // % 3 = 0.
  nextBiome = volcanoBiomeDatas[(static_cast<size_t>(at.biome) + 1) % volcanoBiomeDatas.size()];
  // With one biome the next biome is the current one, whose level must stay the real one.
  if (nextBiome != currentBiome) nextBiome->currentLevel = -1;
}

void LevelManager::UpdateLevels() {
  const int32_t level = SavedLevel();
  // The city announced as next becomes the current one, so the player gets the city that
  // NextLevel() promised. A fresh draw happens only when there is none, as on the first call or
  // when no city's conditions held.
  currentLevel = nextLevel ? nextLevel : GetVolcanoLevelData(level);
  // At the largest 32-bit level, adding one would overflow, so the same level is used for the next
  // city too.
  nextLevel = GetVolcanoLevelData(level < std::numeric_limits<int32_t>::max() ? level + 1 : level);
}

// Playing ----------------------------------------------------------------------------------------

void LevelManager::MainMenu() {
  // The flag drops when the load reports back or when the step after the unload throws; until then
  // a repeated call leaves everything untouched.
  if (changingCity) {
    Engine::Current().Logger().Warning(
        "[LevelManager] MainMenu while the previous one is still changing the city: ignored");
    return;
  }
  // Pooled objects are released and routines stopped before the old city starts to unload. Both
  // singletons are optional.
  if (Ref<ObjectsPool> pool = ObjectsPool::Instance()) pool->SetAllAvailable();
  if (Ref<CoroutineHelper> helper = CoroutineHelper::Instance()) helper->StopAllRoutines();
  // Among the waits just stopped may be the one that ends a win's slow motion.
  TimeManipulation::SetTimeScale(1);
  changingCity = true;
  // Nothing has been loaded yet on the first call, so there is no unload to wait for and the next
  // step runs directly.
  if (!prevScene) {
    try {
      ContinueMainMenu();
    } catch (...) {
      // Without this reset, one failed choice would make each later MainMenu be refused.
      changingCity = false;
      throw;
    }
    return;
  }
  World& world = World::Current();
  const std::string name = prevScene->ToString();
  SceneOperation unload = world.UnloadSceneAsync(world.SceneByName(name));
  Engine::Current().Logger().Info("asyncOp unload " + name);
  // The manager may be gone when the unload ends, so the reference is tested first. MainMenu has
  // returned by then and its caller can no longer catch an error, hence the log here where the
  // direct path rethrows.
  unload.OnDone([self = Ref<LevelManager>(this)](SceneId) {
    if (!self) return;
    try {
      self->ContinueMainMenu();
    } catch (const std::exception& error) {
      self->changingCity = false;
      Engine::Current().Logger().Error(std::string("[LevelManager] ") + error.what());
    }
  });
}

void LevelManager::ContinueMainMenu() {
  // Only a missing choice is made here. After a win IncrementLevel has already chosen, and
  // choosing again would move nextLevel into currentLevel and skip a city.
  if (!currentLevel) {
    UpdateBiomes();
    UpdateLevels();
  }
  LoadCurrentLevel();
}

void LevelManager::LoadCurrentLevel() {
  // Tested before the event is raised, so listeners do not hear of a load that cannot start.
  if (!currentLevel) throw std::invalid_argument("current level is null");
  startLevelLoadingEvent.Raise();
  const std::string name = currentLevel->levelScene.ToString();
  SceneOperation load = World::Current().LoadSceneAsync(name, LoadSceneMode::Additive);
  // Remembered so that the next MainMenu knows which scene to unload, even after IncrementLevel
  // has replaced currentLevel.
  prevScene = currentLevel->levelScene;
  load.OnDone([self = Ref<LevelManager>(this)](SceneId scene) {
    if (self) self->OnLevelSceneLoaded(scene);
  });
}

void LevelManager::OnLevelSceneLoaded(SceneId id) {
  // Cleared before levelLoadedEvent and also when the load failed, so MainMenu can be called again
  // in either case.
  changingCity = false;
  const Scene* scene = World::Current().GetScene(id);
  // A scene that could not be loaded was logged by the world; it is no level to play.
  if (!scene) return;
  // The loop walks a copy of the root list, so a change to the scene's own list cannot upset it.
  // If several roots hold a volcano or a map, the last one found is kept.
  for (const Ref<SceneObject>& root : std::vector<Ref<SceneObject>>(scene->roots)) {
    if (!root) continue;
    if (Ref<Volcano> volcano = root->GetComponentInChildren<Volcano>()) currentVolcano = volcano;
    if (Ref<MapManager> map = root->GetComponentInChildren<MapManager>()) {
      currentMapManager = map;
      // The map weighs its city at its first frame, which comes after this.
      map->winPercentage = currentLevel->winPercentage;
      map->fullProgressCoinsEarned = currentLevel->fullProgressCoinsEarned;
    }
  }
  levelLoadedEvent.Raise();
}

void LevelManager::StartEruption() {
  // Checked first, so a failed start reports no game start to the analytics.
  if (!currentVolcano) throw std::invalid_argument("volcano is null");
  currentVolcano->StartEruption();
  if (Ref<AnalyticsManager> analytics = AnalyticsManager::Instance()) analytics->StartGameEvent();
}

void LevelManager::IncrementLevel() {
  // The profile must move on first, because both updates below read the saved level from it.
  volcanoProfileManager->IncrementLevel();
  UpdateBiomes();
  UpdateLevels();
  if (Ref<UpgradeProfile> wallet = UpgradeProfile::Instance()) {
    wallet->ClearAllUpgrades(false);
    wallet->ResetCoins(false);
  }
  if (Ref<AnalyticsManager> analytics = AnalyticsManager::Instance()) analytics->UnlockNewCity();
}

// Further scenes ---------------------------------------------------------------------------------

void AdditiveScenesLoader::Describe(TypeBuilder<AdditiveScenesLoader>& type) {
  type.Named("Game.AdditiveScenesLoader")
      .Base<Component>()
      .Field("sceneNames", &AdditiveScenesLoader::sceneNames);
}

void AdditiveScenesLoader::OnCreate() {
  World& world = World::Current();
  // The name is checked afresh before each load, so scenes brought in by earlier entries count as
  // well.
  for (const std::string& name : sceneNames)
    if (!world.SceneByName(name)) world.LoadScene(name, LoadSceneMode::Additive);
}

}  // namespace cf::game
