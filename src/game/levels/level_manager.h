#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "game/levels/city_data.h"
#include "startup/injection.h"

namespace cf {
class VolcanoProfileManager;
}

namespace cf::game {

class MapManager;
class Volcano;

/// Turns the saved level into a city to play: chooses the biome and the city for it (and the
/// city after it), loads the city's scene beside the resident ones, finds its volcano and map,
/// starts the eruption when play begins and moves the saved level on after a win. The level
/// itself lives in the volcano profile. `MainMenu` and `StartEruption` are bound in scene data to
/// the flow's Home and InGame states. Main thread only.
class LevelManager final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<LevelManager>& type);

  /// Unloads the city loaded last, chooses a city when none is chosen yet, and loads the chosen
  /// one. A call while the previous one is still changing the city is refused with a warning.
  void MainMenu();
  /// Starts the loaded city's eruption; throws std::invalid_argument "volcano is null" without a
  /// live volcano.
  void StartEruption();
  /// Moves the saved level on and chooses the biomes and cities again; the next MainMenu loads.
  /// The coin wallet starts again, upgrades cleared.
  void IncrementLevel();
  /// Starts loading the chosen city; throws std::invalid_argument "current level is null" when
  /// none is chosen.
  void LoadCurrentLevel();

  /// Index in `volcanoBiomeDatas` of the biome that plays global level `level` (0 below 0).
  /// Biomes follow each other in list order, each for its `levelCount` levels, and the list
  /// starts again after the last. Throws std::logic_error when no biome has a positive
  /// `levelCount`; a biome whose count is not positive is never played.
  int32_t GetBiomeFromGlobalLevel(int32_t level) const;
  /// The level within that biome (0 below 0).
  int32_t GetBiomeLevelFromGlobalLevel(int32_t level) const;
  /// A city whose conditions hold for `level` and its biome, drawn at random among them; null
  /// when none holds.
  Ref<CityData> GetVolcanoLevelData(int32_t level) const;

  Ref<CityData> CurrentLevel() const { return currentLevel; }
  Ref<CityData> NextLevel() const { return nextLevel; }
  Ref<BiomeData> CurrentBiome() const { return currentBiome; }
  Ref<BiomeData> NextBiome() const { return nextBiome; }
  Ref<Volcano> CurrentVolcano() const { return currentVolcano; }
  Ref<MapManager> CurrentMapManager() const { return currentMapManager; }

  Event<> startLevelLoadingEvent;  ///< Before a city scene starts loading.
  Event<> levelLoadedEvent;        ///< The city scene loaded; its volcano and map were looked up.

  std::vector<Ref<CityData>> volcanoLevelDatas;  ///< Every city, in static-data order.
  /// Every biome, by ascending `order` (equal keys in static-data order).
  std::vector<Ref<BiomeData>> volcanoBiomeDatas;

 protected:
  /// Fills the two lists from the static data when the scene gives neither.
  void OnAuthor() override;
  void DOInit() override;
  void DoDestroy() override {}

 private:
  /// The biome walk: the biome's index and the level within it.
  struct BiomeLevel {
    int32_t biome = 0;
    int32_t level = 0;
  };
  BiomeLevel WalkBiomes(int32_t level) const;
  int32_t SavedLevel() const;
  void UpdateBiomes();
  void UpdateLevels();
  /// The part of MainMenu after the unload.
  void ContinueMainMenu();
  void OnLevelSceneLoaded(SceneId scene);

  Ref<CityData> currentLevel;
  Ref<CityData> nextLevel;
  Ref<BiomeData> currentBiome;
  Ref<BiomeData> nextBiome;
  std::optional<SceneReference> prevScene;  ///< The city scene loaded last.
  Ref<Volcano> currentVolcano;
  Ref<MapManager> currentMapManager;
  Ref<VolcanoProfileManager> volcanoProfileManager;
  /// From MainMenu until the chosen city has loaded (or failed to): a second MainMenu then
  /// would load the city twice.
  bool changingCity = false;
};

/// Loads a fixed list of further scenes beside the loaded ones when it wakes, each at once and
/// unless a scene of that name is loaded already.
class AdditiveScenesLoader final : public Component {
 public:
  static void Describe(TypeBuilder<AdditiveScenesLoader>& type);

  std::vector<std::string> sceneNames;

 protected:
  void OnCreate() override;
};

}  // namespace cf::game
