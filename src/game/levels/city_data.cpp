/*
 * Describes city and biome data to the type registry and decides whether a level number meets a
 * city's conditions. A condition compares the level with its own index by the chosen operator, and
 * a condition list passes only as a whole.
 */
#include "game/levels/city_data.h"

namespace cf::game {

namespace Data {

void LevelCondition::Describe(TypeBuilder<LevelCondition>& type) {
  type.Named("Game.Data.LevelCondition")
      .Field("type", &LevelCondition::type)
      .Field("levelIndex", &LevelCondition::levelIndex)
      .Field("biomeIndex", &LevelCondition::biomeIndex);
}

void LevelCondition::DescribeEnums(TypeRegistry& types) {
  types.Enum<TYPE>("Game.Data.LevelCondition.TYPE")
      .Value("EQUAL", TYPE::EQUAL)
      .Value("NOT_EQUAL", TYPE::NOT_EQUAL)
      .Value("MOD", TYPE::MOD)
      .Value("NOT_MOD", TYPE::NOT_MOD)
      .Value("SUPERIOR", TYPE::SUPERIOR)
      .Value("INFERIOR", TYPE::INFERIOR)
      .Value("SUPERIOR_EQUAL", TYPE::SUPERIOR_EQUAL)
      .Value("INFERIOR_EQUAL", TYPE::INFERIOR_EQUAL);
}

namespace {
/// The remainder of `level` by `divisor`, with the sign of the level. A divisor of 0 leaves the
/// level whole; -1 divides everything (and keeps the lowest level from overflowing).
int32_t Remainder(int32_t level, int32_t divisor) {
  if (divisor == 0) return level;
  // The lowest 32-bit value divided by -1 has no 32-bit result, so the remainder operator must not
  // be reached with it.
  if (divisor == -1) return 0;
  // The sign follows the level, as in -7 by 3 giving -1; the callers compare only with 0, so it
  // does not affect them.
  return level % divisor;
}
}  // namespace

// Tests the level alone; the biome index is not read here.
bool LevelCondition::MeetLevelCondition(int32_t level) const {
  switch (type) {
    case TYPE::EQUAL:
      return level == levelIndex;
    case TYPE::NOT_EQUAL:
      return level != levelIndex;
    case TYPE::MOD:
      // An index of 5 accepts levels 0, 5, 10 and so on. An index of 0 accepts level 0 alone,
      // since the remainder is then the level itself.
      return Remainder(level, levelIndex) == 0;
    case TYPE::NOT_MOD:
      return Remainder(level, levelIndex) != 0;
    case TYPE::SUPERIOR:
      return level > levelIndex;
    case TYPE::INFERIOR:
      return level < levelIndex;
    case TYPE::SUPERIOR_EQUAL:
      return level >= levelIndex;
    case TYPE::INFERIOR_EQUAL:
      return level <= levelIndex;
  }
  // Reached when the stored type is none of the listed values; such a condition is never met.
  return false;
}

}  // namespace Data

void LevelConditions::Describe(TypeBuilder<LevelConditions>& type) {
  type.Named("Game.LevelConditions").Field("conditions", &LevelConditions::conditions);
}

// The first failing condition decides, and an empty list accepts every level and biome. If a list
// asks for at least 3 and no multiple of 5, judged by level, 7 passes while 10 fails on the second
// condition.
bool LevelConditions::MeetConditions(int32_t level, int32_t biome) const {
  for (const Data::LevelCondition& condition : conditions)
    if (!condition.MeetCondition(level, biome)) return false;
  return true;
}

void CityData::Describe(TypeBuilder<CityData>& type) {
  type.Named("Game.CityData")
      .Base<BaseData>()
      .Field("levelScene", &CityData::levelScene)
      .Field("levelConditions", &CityData::levelConditions)
      .Field("fullProgressCoinsEarned", &CityData::fullProgressCoinsEarned)
      .Field("winPercentage", &CityData::winPercentage)
      .Field("cityName", &CityData::cityName);
}

void BiomeData::Describe(TypeBuilder<BiomeData>& type) {
  type.Named("Game.BiomeData")
      .Base<BaseData>()
      .Field("order", &BiomeData::order)
      .Field("levelCount", &BiomeData::levelCount)
      .Field("currentLevel", &BiomeData::currentLevel)
      .Field("biomeName", &BiomeData::biomeName);
}

}  // namespace cf::game
