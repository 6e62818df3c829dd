// The level manager over real scene loads: choosing, loading beside the resident scene,
// reloading, moving on.

#include <gtest/gtest.h>

#include "framework/coroutine_helper.h"
#include "game/destruction/map_manager.h"
#include "game/levels/level_fixture.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/volcano/volcano.h"
#include "toolkit/time_manipulation.h"

namespace cf::game {
namespace {

// Drives a level manager through scripted scenes: the resident scene holds it and the profile
// manager, and a city scene is loaded beside it when the menu is called for. The tests follow one
// path, StartGame, MainMenu, then stepped frames, because the change of city is carried out in
// later frames and not inside the call. The outcome is read from the manager's current city,
// volcano and map, the list of loaded scenes, the count of load events and the collected problems.
constexpr const char* kResident = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "Game.VolcanoProfileManager"},
    {"type": "Game.LevelManager", "volcanoLevelDatas": ["cities/harbour", "cities/hills"],
     "volcanoBiomeDatas": ["biomes/coast", "biomes/forest"]}]}]})";

/// A city whose volcano and map stand below other objects; a later root's map wins.
constexpr const char* kCity = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Game.CamManager"}]},
  {"name": "Ground"},
  {"name": "Rig", "children": [
    {"name": "Crater", "components": [{"type": "Engine.ParticleSystem"}, {"type": "Game.Volcano", "autoStart": false, "smokeSystem": "Rig/Crater", "lavaMesh": "Rig/Crater", "lavaMeshStartTr": "Rig/Crater", "volcanoAsset": "Rig/Crater", "volcanoData": "test/volcano"}]}]},
  {"name": "OldMap", "components": [{"type": "Game.MapManager"}]},
  {"name": "Blocks", "children": [{"name": "Map", "components": [{"type": "Game.MapManager"}]}]}]})";

// Both cities share one scene text and the same figures, so a test holds whichever of the two the
// manager picks. The biomes of 1 and 2 levels make a turn of 3 levels: level 0 is the coast's,
// levels 1 and 2 are the forest's, and level 3 is the coast's again.
class LevelLoading : public test::LevelGame {
 protected:
  LevelLoading() {
    AddBiome("biomes/coast", 1);
    AddBiome("biomes/forest", 2);
    harbour = AddCity("cities/harbour", "harbour");
    hills = AddCity("cities/hills", "hills");
    for (const Ref<CityData>& city : {harbour, hills}) {
      city->winPercentage = 80;
      city->fullProgressCoinsEarned = 2500;
    }
    scenes["main"] = kResident;
    scenes["harbour"] = kCity;
    scenes["hills"] = kCity;
  }
  // Scene texts and changes to the cities have to be in place before this runs. The listener is
  // added after the load because the manager it hangs on comes with that scene, and the frame at
  // the end lets the resident objects run before a test calls the manager.
  void StartGame() {
    TheWorld().LoadScene("main");
    manager = TheWorld().FindObjectOfType<LevelManager>();
    profile = TheWorld().FindObjectOfType<VolcanoProfileManager>();
    loads = 0;
    manager->levelLoadedEvent.Add(this, [this] { ++loads; });
    engine->StepFrames(1);
  }
  /// The names of the loaded scenes, in load order.
  std::vector<std::string> Loaded() {
    std::vector<std::string> names;
    for (size_t i = 0; i < TheWorld().SceneCount(); ++i)
      names.push_back(TheWorld().GetScene(TheWorld().SceneAt(i))->name);
    return names;
  }

  Ref<CityData> harbour, hills;
  Ref<LevelManager> manager;
  Ref<VolcanoProfileManager> profile;
  int loads = 0;
};

TEST_F(LevelLoading, LoadsTheChosenCityBesideTheResidentSceneAndFindsItsVolcanoAndMap) {
  StartGame();
  manager->MainMenu();
  EXPECT_EQ(loads, 0) << "the city loads at the start of the next frame";
  engine->StepFrames(1);

  ASSERT_EQ(loads, 1);
  EXPECT_EQ(Loaded(),
            (std::vector<std::string>{"main", manager->CurrentLevel()->levelScene.sceneName}));
  ASSERT_TRUE(manager->CurrentVolcano());
  EXPECT_EQ(manager->CurrentVolcano()->Owner().Name(), "Crater");
  ASSERT_TRUE(manager->CurrentMapManager());
  EXPECT_EQ(manager->CurrentMapManager()->Owner().Name(), "Map");
  EXPECT_EQ(manager->CurrentMapManager()->winPercentage, 80) << "the city's own figures";
  EXPECT_EQ(manager->CurrentMapManager()->fullProgressCoinsEarned, 2500);
  EXPECT_EQ(engine->Time().TargetFrameRate(), 60);

  manager->StartEruption();
  EXPECT_EQ(manager->CurrentVolcano()->State(), game::Volcano::VOLCANO_STATE::SMOKE);

  // Without a move on, the menu unloads the city and loads the same one again.
  const Ref<CityData> city = manager->CurrentLevel();
  // This reference does not keep the volcano alive: it tests false once the city holding it is
  // unloaded, which is how the check below tells a real reload from a city left in place.
  const Ref<Volcano> first = manager->CurrentVolcano();
  manager->MainMenu();
  engine->StepFrames(3);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(manager->CurrentLevel(), city);
  EXPECT_EQ(Loaded().size(), 2u);
  EXPECT_FALSE(first) << "the first copy of the city is gone";
  EXPECT_TRUE(manager->CurrentVolcano());
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(LevelLoading, LeavingForTheMenuStopsPendingTimersAndTheSlowMotion) {
  StartGame();
  manager->MainMenu();
  engine->StepFrames(1);
  // As at a win: slow motion, and a wait to move on.
  bool movedOn = false;
  TimeManipulation::SetTimeScale(0.37f);
  // The wait is still pending when the menu is called for, so a callback that outlived the city
  // could set movedOn during the sixty frames below. The slow motion has to end too, or the next
  // city would start at 0.37 of normal speed.
  CoroutineHelper::ExecuteAfter([&movedOn] { movedOn = true; }, 0.5f);
  manager->MainMenu();
  engine->StepFrames(60);
  EXPECT_FALSE(movedOn);
  EXPECT_EQ(engine->Time().TimeScale(), 1);
  EXPECT_EQ(loads, 2);
}

// Each pair of calls gives one load and one problem: the first call starts the change, and the
// second comes before a frame has carried it out. The frame between the pairs completes the first
// load, so the third call is accepted again.
TEST_F(LevelLoading, RefusesASecondMenuWhileTheCityIsChanging) {
  StartGame();
  manager->MainMenu();
  manager->MainMenu();
  engine->StepFrames(1);
  manager->MainMenu();
  manager->MainMenu();
  engine->StepFrames(3);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(Loaded().size(), 2u) << "one city at a time";
  EXPECT_EQ(problems.size(), 2u);
}

TEST_F(LevelLoading, MovesOnToTheCityAnnouncedAsNext) {
  StartGame();
  manager->MainMenu();
  engine->StepFrames(1);
  ASSERT_EQ(manager->CurrentBiome()->biomeName, "biomes/coast");

  for (int level = 1; level <= 5; ++level) {
    // Read before the increment, because IncrementLevel makes the announced city the current one
    // and must leave another announcement in its place. A choice made afresh at the increment
    // could differ from what was announced.
    const Ref<CityData> announced = manager->NextLevel();
    manager->IncrementLevel();
    EXPECT_EQ(profile->Level(), level);
    EXPECT_EQ(manager->CurrentLevel(), announced) << level;
    ASSERT_TRUE(manager->NextLevel());
  }
  // Level 5 is the forest's second: biomes of 1 and 2 levels take turns.
  EXPECT_EQ(manager->CurrentBiome()->biomeName, "biomes/forest");
  EXPECT_EQ(manager->CurrentBiome()->currentLevel, 1);
  // The coast comes next but its turn has not begun, so its place is -1, one short of its first
  // level at 0.
  EXPECT_EQ(manager->NextBiome()->currentLevel, -1);

  manager->MainMenu();
  engine->StepFrames(3);
  EXPECT_EQ(Loaded().back(), manager->CurrentLevel()->levelScene.sceneName);
}

TEST_F(LevelLoading, ARestartPlaysTheSavedLevelHoweverFarItIs) {
  StartGame();
  manager->MainMenu();
  engine->StepFrames(1);
  manager->IncrementLevel();
  manager->IncrementLevel();

  Restart();
  // The restarted game gets its biomes and cities added anew, under the names the resident scene
  // lists. The saved level carries over: 2 is the forest's second level, hence currentLevel 1
  // below.
  AddBiome("biomes/coast", 1);
  AddBiome("biomes/forest", 2);
  AddCity("cities/harbour", "harbour");
  AddCity("cities/hills", "hills");
  StartGame();
  EXPECT_EQ(profile->Level(), 2);
  manager->MainMenu();
  engine->StepFrames(1);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(manager->CurrentBiome()->biomeName, "biomes/forest");
  EXPECT_EQ(manager->CurrentBiome()->currentLevel, 1);

  // Far beyond any list, at once: 2000000001 = 3 * 666666667 starts a turn, in the coast.
  profile->volcanoProfile.level = 2'000'000'000;
  // The new level still fits a 32-bit int, whose largest value is 2147483647.
  manager->IncrementLevel();
  EXPECT_EQ(manager->CurrentBiome()->biomeName, "biomes/coast");
  EXPECT_EQ(manager->CurrentBiome()->currentLevel, 0);
}

TEST_F(LevelLoading, WithOneBiomeKeepsItsLevelWithinIt) {
  scenes["main"] = R"({"objects": [{"name": "Managers", "components": [
    {"type": "Game.VolcanoProfileManager"},
    {"type": "Game.LevelManager", "volcanoLevelDatas": ["cities/harbour"],
     "volcanoBiomeDatas": ["biomes/forest"]}]}]})";
  StartGame();
  manager->MainMenu();
  engine->StepFrames(1);
  manager->IncrementLevel();
  // Current and next biome are one object here, so the -1 that a waiting biome carries in the
  // two-biome case must not overwrite the place reached in the current one.
  EXPECT_EQ(manager->CurrentBiome(), manager->NextBiome());
  EXPECT_EQ(manager->CurrentBiome()->currentLevel, 1);
}

TEST_F(LevelLoading, SaysWhatIsMissingWhenNoCityFitsOrNoVolcanoWasFound) {
  // Play starts at level 0, so a condition that asks for level 9 exactly rules out both cities and
  // leaves the manager without a current level.
  harbour->levelConditions.conditions = {
      {.type = Data::LevelCondition::TYPE::EQUAL, .levelIndex = 9}};
  hills->levelConditions = harbour->levelConditions;
  StartGame();
  // The inner catch checks the message and rethrows, so that EXPECT_THROW can still check the
  // type.
  EXPECT_THROW(
      {
        try {
          manager->StartEruption();
        } catch (const std::invalid_argument& error) {
          EXPECT_STREQ(error.what(), "volcano is null");
          throw;
        }
      },
      std::invalid_argument);
  EXPECT_THROW(
      {
        try {
          manager->MainMenu();
        } catch (const std::invalid_argument& error) {
          EXPECT_STREQ(error.what(), "current level is null");
          throw;
        }
      },
      std::invalid_argument);
  engine->StepFrames(2);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"main"}));
}

TEST_F(LevelLoading, ACityThatCannotLoadIsNoLevelLoaded) {
  // The cities stay listed and can be chosen, but their scenes are gone, so the failure comes at
  // the load itself. It has to be reported once and must not raise the loaded event.
  scenes.erase("harbour");
  scenes.erase("hills");
  StartGame();
  manager->MainMenu();
  engine->StepFrames(2);
  EXPECT_EQ(loads, 0);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("cannot load scene"), std::string::npos) << problems[0];
}

TEST_F(LevelLoading, LoadsFurtherScenesOnceEach) {
  scenes["extras"] = R"({"objects": [{"name": "Loader", "components": [
    {"type": "Game.AdditiveScenesLoader", "sceneNames": ["main", "hills", "hills"]}]}]})";
  // MainMenu is not called here, so the one "hills" in the result comes from the loader and not
  // from the level manager.
  StartGame();
  TheWorld().LoadScene("extras", LoadSceneMode::Additive);
  engine->StepFrames(1);
  // "main" is loaded already, and the first "hills" is by the time the second is asked for.
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"main", "extras", "hills"}));
}

}  // namespace
}  // namespace cf::game
