// How the level manager turns a global level into a biome, a level within it and a city.

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "framework/static_data_manager.h"
#include "game/levels/level_fixture.h"

namespace cf::game {
namespace {

using Type = Data::LevelCondition::TYPE;

// The biome defaults to 0, which suits checks of the level alone, where the biome is not looked
// at.
Data::LevelCondition When(Type type, int levelIndex, int biomeIndex = 0) {
  return {.type = type, .levelIndex = levelIndex, .biomeIndex = biomeIndex};
}

TEST(LevelCondition, TestsTheLevelByItsTypeAndTheBiomeByIndex) {
  const struct {
    Type type;
    int levelIndex;
    std::vector<int> passes, fails;
  } cases[] = {
      {Type::EQUAL, 3, {3}, {2, 4}},
      {Type::NOT_EQUAL, 3, {2, 4}, {3}},
      {Type::MOD, 3, {0, 3, 6, -3}, {4, 5, -4}},
      {Type::MOD, 0, {0}, {1, 3, -1}},
      {Type::MOD, -1, {0, 5, std::numeric_limits<int>::min()}, {}},
      {Type::NOT_MOD, 3, {4, -4}, {0, 3, 6}},
      {Type::SUPERIOR, 3, {4}, {3, 2}},
      {Type::INFERIOR, 3, {2}, {3, 4}},
      {Type::SUPERIOR_EQUAL, 3, {3, 4}, {2}},
      {Type::INFERIOR_EQUAL, 3, {2, 3}, {4}},
      {static_cast<Type>(42), 3, {}, {0, 3, 4}},
  };
  // The MOD rows cover what C++ leaves undefined: a remainder by 0, where only level 0 passes, and
  // the lowest int by -1, which passes like any other level. Negative levels follow the remainder:
  // -3 % 3 is 0 and passes, -4 % 3 is -1 and fails. A type outside the enum passes nothing.
  for (const auto& [type, levelIndex, passes, fails] : cases) {
    const Data::LevelCondition condition = When(type, levelIndex);
    for (int level : passes)
      EXPECT_TRUE(condition.MeetLevelCondition(level)) << static_cast<int>(type) << " " << level;
    for (int level : fails)
      EXPECT_FALSE(condition.MeetLevelCondition(level)) << static_cast<int>(type) << " " << level;
  }

  // Both conditions must hold: level 4 is at least 2 and even, while level 3 is at least 2 but
  // odd.
  LevelConditions conditions{{When(Type::SUPERIOR_EQUAL, 2, 1), When(Type::MOD, 2, 1)}};
  EXPECT_TRUE(conditions.MeetConditions(4, 1));
  EXPECT_FALSE(conditions.MeetConditions(4, 0)) << "every condition names its biome";
  EXPECT_FALSE(conditions.MeetConditions(3, 1));
  EXPECT_TRUE(LevelConditions{}.MeetConditions(-7, 5)) << "no condition holds everywhere";
}

// Loads a level manager alone, with no flow, cities or biomes, so each test fills the lists itself
// and asks the manager directly.
class LevelChoice : public test::LevelGame {
 protected:
  LevelChoice() {
    scenes["main"] = R"({"objects": [{"name": "Managers",
                                      "components": [{"type": "Game.LevelManager"}]}]})";
    TheWorld().LoadScene("main");
    manager = TheWorld().FindObjectOfType<LevelManager>();
  }
  void SetBiomes(std::vector<int> levelCounts) {
    manager->volcanoBiomeDatas.clear();
    // The number goes on rising from one call to the next, so a new list never reuses the path of
    // a biome added for an earlier case.
    for (int count : levelCounts)
      manager->volcanoBiomeDatas.push_back(AddBiome("biomes/" + std::to_string(++made), count));
  }
  Ref<LevelManager> manager;
  int made = 0;
};

TEST_F(LevelChoice, PlaysEachBiomeForItsLevelsInTurnWhateverTheLevel) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const struct {
    std::vector<int> levelCounts;
    int level, biome, biomeLevel;
  } cases[] = {
      {{2, 3}, 0, 0, 0},
      {{2, 3}, 1, 0, 1},
      {{2, 3}, 2, 1, 0},
      {{2, 3}, 3, 1, 1},
      {{2, 3}, 4, 1, 2},
      {{2, 3}, 5, 0, 0},
      {{2, 3}, -1, 0, 0},
      {{2, 3}, -2'000'000'000, 0, 0},
      // A huge level costs no more than a small one: 2147483647 = 5 * 429496729 + 2.
      {{2, 3}, kMax, 1, 0},
      // A biome without levels is never played.
      {{2, 0, 3}, 2, 2, 0},
      {{2, -4, 3}, 2, 2, 0},
      {{0, 1}, 0, 1, 0},
      {{3}, 7, 0, 1},
  };
  // With {2, 3} a full round is 5 levels: level 4 is 2 past the first biome, so biome 1, level 2,
  // and level 5 starts again at biome 0. Negative levels count as level 0. Biomes without levels
  // are skipped but keep their index, so in {2, 0, 3} level 2 falls in biome 2, and a count of -4
  // takes nothing off the round.
  for (const auto& [levelCounts, level, biome, biomeLevel] : cases) {
    SetBiomes(levelCounts);
    EXPECT_EQ(manager->GetBiomeFromGlobalLevel(level), biome) << level;
    EXPECT_EQ(manager->GetBiomeLevelFromGlobalLevel(level), biomeLevel) << level;
  }
}

TEST_F(LevelChoice, RefusesABiomeListWithNoLevelsToPlay) {
  // An empty list and one whose counts are all 0 or less both leave a round of no levels, which
  // has to throw rather than divide by zero or search without end.
  for (const std::vector<int>& levelCounts : {std::vector<int>{}, std::vector<int>{0, -1}}) {
    SetBiomes(levelCounts);
    EXPECT_THROW(manager->GetBiomeFromGlobalLevel(3), std::logic_error);
    EXPECT_THROW(manager->GetVolcanoLevelData(3), std::logic_error);
  }
}

TEST_F(LevelChoice, DrawsTheCityAmongThoseWhoseConditionsHold) {
  // Two levels each, so global level 1 lies in biome 0 and global level 2 opens biome 1.
  SetBiomes({2, 2});
  const Ref<CityData> anywhere = AddCity("cities/anywhere", "a");
  const Ref<CityData> second = AddCity("cities/second", "b", {When(Type::SUPERIOR_EQUAL, 0, 1)});
  const Ref<CityData> never = AddCity("cities/never", "c", {When(Type::EQUAL, 99, 0)});
  manager->volcanoLevelDatas = {anywhere, second, never};

  std::set<std::string> drawnInBiome0, drawnInBiome1;
  // The city is drawn at random. Forty draws give both eligible cities room to appear, and the
  // engine's fixed seed makes the outcome the same on every run.
  for (int draw = 0; draw < 40; ++draw) {
    drawnInBiome0.insert(manager->GetVolcanoLevelData(1)->cityName);
    drawnInBiome1.insert(manager->GetVolcanoLevelData(2)->cityName);
  }
  EXPECT_EQ(drawnInBiome0, (std::set<std::string>{"cities/anywhere"}));
  EXPECT_EQ(drawnInBiome1, (std::set<std::string>{"cities/anywhere", "cities/second"}));

  // When no city's conditions hold, the result is an empty reference, not an exception, so callers
  // have to check it.
  manager->volcanoLevelDatas = {never};
  EXPECT_FALSE(manager->GetVolcanoLevelData(0));
}

TEST_F(LevelChoice, GathersTheStaticDataWhenTheSceneListsNothingBiomesByOrder) {
  auto database = std::make_unique<StaticDatabase>();
  // Added out of order, with two biomes of order 2: the expected list keeps those two as the
  // database lists them, so the sort has to be stable.
  const Ref<BiomeData> third = AddBiome("biomes/third", 2, 3);
  const Ref<BiomeData> first = AddBiome("biomes/first", 2, 1);
  const Ref<BiomeData> second = AddBiome("biomes/second", 2, 2);
  const Ref<BiomeData> alsoSecond = AddBiome("biomes/also_second", 2, 2);
  const Ref<CityData> city = AddCity("cities/one", "one");
  database->typeDatas = {
      {.typeName = "Game.BiomeData", .assets = {{third}, {first}, {second}, {alsoSecond}}},
      {.typeName = "Game.CityData", .assets = {{city}}}};
  // Done while the test still owns the database, as the next line moves it into the assets.
  database->PopulateDict();
  Content().Add(std::move(database), "data/static_database");
  scenes["gathered"] = R"({"objects": [
    {"name": "Data", "components": [{"type": "Framework.Data.StaticData.StaticDataManager",
                                     "db": "data/static_database"}]},
    {"name": "Levels", "components": [{"type": "Game.LevelManager"}]}]})";
  // Loaded beside "main", which has a level manager of its own. The one under test is therefore
  // taken from the new scene's second root and not by a search of the whole world.
  const SceneId scene = TheWorld().LoadScene("gathered", LoadSceneMode::Additive);
  const Ref<LevelManager> gathered =
      TheWorld().GetScene(scene)->roots[1]->GetComponent<LevelManager>();

  EXPECT_EQ(gathered->volcanoBiomeDatas,
            (std::vector<Ref<BiomeData>>{first, second, alsoSecond, third}));
  EXPECT_EQ(gathered->volcanoLevelDatas, (std::vector<Ref<CityData>>{city}));
}

}  // namespace
}  // namespace cf::game
