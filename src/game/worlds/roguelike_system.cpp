/*
 * Turns one counter, levelIndex, into the run's progress: it picks the wave row, tests the group
 * conditions and decides when the run is won. OnCreate loads the tables and the current world,
 * Init sets the counter to 0, and NextLevel raises it by one until the last wave. The level is
 * drawn before the matching event is raised, so listeners find the new one in place.
 */
#include "game/worlds/roguelike_system.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/static_data_manager.h"
#include "game/worlds/world_profile.h"
#include "startup/injection.h"

namespace cf::game {

void RoguelikeSystem::Describe(TypeBuilder<RoguelikeSystem>& type) {
  type.Named("Game.RoguelikeSystem")
      .Base<Component>()
      .Mark(IOCExpose{})
      .Field("gameManager", &RoguelikeSystem::gameManager, Dependency{})
      .Field("autoInit", &RoguelikeSystem::autoInit)
      .Method("Init", &RoguelikeSystem::Init)
      .Method("WaveCompleted", &RoguelikeSystem::WaveCompleted)
      .Method("NextLevel", &RoguelikeSystem::NextLevelAnywhere);
}

void RoguelikeSystem::OnCreate() {
  Ref<StaticDataManager> statics = StaticDataManager::Instance();
  if (!statics) return;
  wavesData = statics->GetSortedData<WaveData>();
  Ref<WorldProfile> worlds = WorldProfile::Instance();
  const WorldDesc* current = worlds ? worlds->GetCurrentWorldDesc() : nullptr;
  if (!current) {
    Engine::Current().Logger().Error(
        "[RoguelikeSystem] there is no current world: list a Game.Data.WorldData in the static "
        "database.");
    return;
  }
  worldData = statics->GetAsset<WorldData>(current->worldId);
  if (!worldData) {
    Engine::Current().Logger().Error(
        fmt::format("[RoguelikeSystem] no Game.Data.WorldData has the current world's id {}.",
                    current->worldId));
    return;
  }
  levelChunksData = worldData->levels;
}

void RoguelikeSystem::OnFirstFrame() {
  if (!gameManager) gameManager = World::Of(Engine::Current()).FindObjectOfType<GameManager>();
  if (autoInit) Init();
}

void RoguelikeSystem::Init() {
  levelIndex = 0;
  currentLevelData = NextLevelData(nullptr);
  initEvent.Raise();
}

bool RoguelikeSystem::NextLevel(const std::vector<Ref<LevelData>>& toExclude) {
  // Indices run from 0: with 5 waves, index 4 is the last and the next call ends the run. With no
  // world MaxLevel is 0, so the first call ends it at once.
  if (levelIndex >= MaxLevel() - 1) {
    if (gameManager) gameManager->SetState(GameManager::GAME_STATE::GAME_OVER_WON);
    return false;
  }
  ++levelIndex;
  currentLevelData = NextLevelData(&toExclude);
  nextLevelEvent.Raise();
  return true;
}

Ref<WaveData> RoguelikeSystem::CurrentWaveData() const {
  if (wavesData.empty()) return nullptr;
  const int32_t last = static_cast<int32_t>(wavesData.size()) - 1;
  // A world with more waves than rows keeps using the last row; SetLevelIndex may also leave the
  // index out of range.
  return wavesData[static_cast<size_t>(std::clamp(levelIndex, 0, last))];
}

Ref<LevelData> RoguelikeSystem::NextLevelData(const std::vector<Ref<LevelData>>* toExclude) const {
  // Order matters: the first match ends the search, even when that group has no level to give.
  for (const Ref<LevelGroupData>& group : levelChunksData)
    if (group && group->active && group->conditions.MeetConditions(levelIndex, 0))
      return group->GetRandomLevel(toExclude);
  return nullptr;
}

}  // namespace cf::game
