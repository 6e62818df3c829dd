/*
 * Ties the world, wave and level tables to their names in data, and draws a wave's level from a
 * group. The wave and experience rows are bare numbers; the run's systems give them their meaning.
 */
#include "game/worlds/world_data.h"

#include <algorithm>

#include "framework/list_extension.h"

namespace cf::game {

void LevelData::Describe(TypeBuilder<LevelData>& type) {
  type.Named("Game.Data.LevelData").Base<Asset>().Field("isTuto", &LevelData::isTuto);
}

void LevelGroupData::Describe(TypeBuilder<LevelGroupData>& type) {
  type.Named("Game.Data.LevelGroupData")
      .Base<Asset>()
      .Field("levels", &LevelGroupData::levels)
      .Field("conditions", &LevelGroupData::conditions)
      .Field("active", &LevelGroupData::active);
}

Ref<LevelData> LevelGroupData::GetRandomLevel(const std::vector<Ref<LevelData>>* toExclude) const {
  if (levels.empty()) return nullptr;
  std::vector<Ref<LevelData>> candidates;
  // A level listed twice stays twice among the candidates, so it weighs double in the draw.
  if (toExclude)
    for (const Ref<LevelData>& level : levels)
      if (std::find(toExclude->begin(), toExclude->end(), level) == toExclude->end())
        candidates.push_back(level);
  // Covers both no exclusion list and one that rules out the whole group, so GetRandom is never
  // handed an empty list.
  if (candidates.empty()) candidates = levels;
  return Framework::Utils::ListExtension::GetRandom(candidates);
}

void WorldData::Describe(TypeBuilder<WorldData>& type) {
  type.Named("Game.Data.WorldData")
      .Base<BaseData>()
      .Field("wavesCount", &WorldData::wavesCount)
      .Field("worldName", &WorldData::worldName)
      .Field("image", &WorldData::image)
      .Field("levels", &WorldData::levels)
      .Field("functionData", &WorldData::functionData);
}

void WaveData::Describe(TypeBuilder<WaveData>& type) {
  type.Named("Game.Data.WaveData").Base<BaseData>().Field("xpReward", &WaveData::xpReward);
}

void AbilityXpLevelData::Describe(TypeBuilder<AbilityXpLevelData>& type) {
  // Thresholds must rise with the id, since a level is found as the first row above the experience
  // gained.
  type.Named("Game.Data.AbilityXpLevelData")
      .Base<BaseData>()
      .Field("xpCount", &AbilityXpLevelData::xpCount);
}

}  // namespace cf::game
