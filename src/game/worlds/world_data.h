#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "framework/function_data.h"
#include "framework/static_database.h"
#include "game/levels/city_data.h"

namespace cf::game {

/// A level a wave of the run may play.
class LevelData final : public Asset {
 public:
  static void Describe(TypeBuilder<LevelData>& type);
  bool isTuto = false;
};

/// Levels that may be played at the waves whose index meets the conditions (biome 0).
class LevelGroupData final : public Asset {
 public:
  static void Describe(TypeBuilder<LevelGroupData>& type);

  /// A level drawn uniformly among those not in `toExclude` (among all of them when that leaves
  /// none); null when the group has none.
  Ref<LevelData> GetRandomLevel(const std::vector<Ref<LevelData>>* toExclude) const;

  std::vector<Ref<LevelData>> levels;
  LevelConditions conditions;
  bool active = true;
};

/// A world of the run layer: how many waves a run through it has, and its level groups.
class WorldData final : public BaseData {
 public:
  static void Describe(TypeBuilder<WorldData>& type);

  int32_t wavesCount = 0;
  std::string worldName;
  Ref<Sprite> image;
  std::vector<Ref<LevelGroupData>> levels;  ///< Tried in order for each wave.
  Ref<FunctionData> functionData;           ///< Not evaluated by the game.
};

/// A wave of a run, by id: the experience the wave asks for.
class WaveData final : public BaseData {
 public:
  static void Describe(TypeBuilder<WaveData>& type);
  int32_t xpReward = 0;
};

/// A run level, by id: the cumulative experience that ends it.
class AbilityXpLevelData final : public BaseData {
 public:
  static void Describe(TypeBuilder<AbilityXpLevelData>& type);
  int32_t xpCount = 0;
};

}  // namespace cf::game
