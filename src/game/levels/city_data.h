#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/scene_reference.h"
#include "framework/static_database.h"

namespace cf::game {

namespace Data {

/// One test on a global level and a biome index.
struct LevelCondition {
  enum class TYPE {
    EQUAL = 0,
    NOT_EQUAL = 1,
    MOD = 2,
    NOT_MOD = 3,
    SUPERIOR = 4,
    INFERIOR = 5,
    SUPERIOR_EQUAL = 6,
    INFERIOR_EQUAL = 7
  };
  static void Describe(TypeBuilder<LevelCondition>& type);
  static void DescribeEnums(TypeRegistry& types);

  /// The type's test of `level` against `levelIndex`. MOD takes the remainder with the sign of
  /// the level; a `levelIndex` of 0 leaves the level as its remainder and -1 gives 0.
  bool MeetLevelCondition(int32_t level) const;
  bool MeetBiomeCondition(int32_t biome) const { return biome == biomeIndex; }
  bool MeetCondition(int32_t level, int32_t biome) const {
    return MeetLevelCondition(level) && MeetBiomeCondition(biome);
  }

  TYPE type = TYPE::EQUAL;
  int32_t levelIndex = 0;
  int32_t biomeIndex = 0;
};

}  // namespace Data

/// The tests a city sets on the levels it may be played at; all must hold.
struct LevelConditions {
  static void Describe(TypeBuilder<LevelConditions>& type);
  /// True when every condition holds for `level` and `biome`, in order; an empty list holds.
  bool MeetConditions(int32_t level, int32_t biome) const;

  std::vector<Data::LevelCondition> conditions;
};

/// A city to play: its scene, the levels it may come at, and what it pays.
class CityData final : public BaseData {
 public:
  static void Describe(TypeBuilder<CityData>& type);

  SceneReference levelScene;
  LevelConditions levelConditions;
  int32_t fullProgressCoinsEarned = 10000;  ///< Coins for a fully destroyed city.
  float winPercentage = 96;  ///< 0..100: share of the city's weight that counts as all of it.
  std::string cityName;      ///< Shown to the player when travelling.
};

/// A run of consecutive levels played in one setting.
class BiomeData final : public BaseData {
 public:
  static void Describe(TypeBuilder<BiomeData>& type);

  int32_t order = 0;       ///< Sorting key of the biome list.
  int32_t levelCount = 2;  ///< Levels played in this biome before the next one.
  /// Written while the game runs: the level reached within this biome, or -1 for a biome that
  /// is not the current one.
  int32_t currentLevel = -1;
  std::string biomeName;
};

}  // namespace cf::game
