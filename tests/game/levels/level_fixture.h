#pragma once

// The game's resident managers on a stepped clock, with scenes written as text in the test: the
// level manager, the win detection, the profile and the flow, over cities and biomes made here.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/particles/register_types.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "framework/register_types.h"
#include "game/destruction/map_manager.h"
#include "game/levels/city_data.h"
#include "game/levels/level_manager.h"
#include "game/register_types.h"
#include "game/volcano/volcano_data.h"
#include "persistence/register_types.h"
#include "startup/register_types.h"
#include "support/temp_dir.h"
#include "toolkit/register_types.h"

namespace cf::test {

class LevelGame : public ::testing::Test {
 protected:
  LevelGame() { Start(); }

  void Start() {
    const char* assetsFolder = std::getenv("CF_ASSETS");
    engine.emplace(EngineOptions{.dataFolder = data.Path(),
                                 .assetsFolder = assetsFolder ? assetsFolder : "assets",
                                 .seed = 7,
                                 .wallClock = [] { return int64_t{1'700'000'000'000}; },
                                 .echoLog = false});
    engine->Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level != LogLevel::Info) problems.push_back(entry.message);
    });
    TypeRegistry& types = engine->Types();
    scene::RegisterTypes(types);
    toolkit::RegisterTypes(types);
    startup::RegisterStartup(*engine);
    RegisterPersistence(*engine);
    framework::RegisterTypes(types);
    RegisterParticleTypes(types);
    game::RegisterTypes(types);
    // A volcano that smokes for as long as a test runs: its cycle needs no more of a city.
    auto volcano = std::make_unique<game::VolcanoData>();
    volcano->smokeTime = 1e6f;
    Content().Add(std::move(volcano), "test/volcano");
    World::Of(*engine).SetSceneSource([this](World& world, SceneId id, const std::string& name) {
      auto text = scenes.find(name);
      if (text == scenes.end()) throw std::runtime_error("no scene " + name);
      ReadSceneText(world, id, text->second, name);
    });
  }
  /// Ends the engine and makes another on the same data folder.
  void Restart() {
    engine.reset();
    problems.clear();
    Start();
  }

  Assets& Content() { return engine->Static<Assets>(); }
  World& TheWorld() { return World::Of(*engine); }

  Ref<game::BiomeData> AddBiome(std::string path, int levelCount, int order = 0) {
    auto biome = std::make_unique<game::BiomeData>();
    biome->levelCount = levelCount;
    biome->order = order;
    biome->biomeName = path;
    return Content().Add(std::move(biome), std::move(path));
  }
  Ref<game::CityData> AddCity(std::string path, std::string scene,
                              std::vector<game::Data::LevelCondition> conditions = {}) {
    auto city = std::make_unique<game::CityData>();
    city->levelScene.sceneName = std::move(scene);
    city->levelConditions.conditions = std::move(conditions);
    city->cityName = path;
    return Content().Add(std::move(city), std::move(path));
  }

  /// The resident scene as text over the town of the plain: the flow, whose Home, InGame and
  /// GameOver states call the level manager and the win detection; "Managers" with the profile,
  /// the level manager, the win detection and `managers` (more components, as text); `objects`
  /// (more root objects, as text); and the routines' helper.
  static std::string ResidentText(std::string_view managers = {}, std::string_view objects = {}) {
    return fmt::format(R"({{"objects": [
  {{"name": "Flow", "components": [{{"type": "Drune.GameFlow", "graph": "flow/game_flow", "states": [
    {{"state": 1, "onEnable": [{{"target": "Managers", "component": "Game.LevelManager", "method": "MainMenu"}}]}},
    {{"state": 2, "onEnable": [{{"target": "Managers", "component": "Game.LevelManager", "method": "StartEruption"}}]}},
    {{"state": 3, "onEnable": [{{"target": "Managers", "component": "Game.GameOverManager", "method": "GameOverCallback"}}]}}]}}]}},
  {{"name": "Managers", "components": [
    {{"type": "Game.VolcanoProfileManager"}},
    {{"type": "Game.LevelManager", "volcanoLevelDatas": ["cities/town"], "volcanoBiomeDatas": ["biomes/plain"]}},
    {{"type": "Game.GameOverManager"}}{}{}]}},
  {}{}{{"name": "Routines", "components": [{{"type": "Framework.Utils.CoroutineHelper"}}]}}]}})",
                       managers.empty() ? "" : ", ", managers, objects,
                       objects.empty() ? "" : ", ");
  }
  /// A city's volcano as scene text (one object), which smokes for as long as a test runs.
  static std::string VolcanoText() {
    return R"({"name": "Volcano", "components": [{"type": "Engine.ParticleSystem"}, )"
           R"({"type": "Game.Volcano", "autoStart": false, "smokeSystem": "Volcano", )"
           R"("lavaMesh": "Volcano", "lavaMeshStartTr": "Volcano", "volcanoAsset": "Volcano", )"
           R"("volcanoData": "test/volcano"}]})";
  }
  /// A city's camera manager and "Map" as scene text (two objects): `pieces` destructibles of
  /// weight 1, the first `targets` of them targets, and `bonuses` of no weight that pay one
  /// extra coin each.
  std::string MapText(int pieces, int targets, int bonuses = 0) {
    if (Content().Loaded<game::DestructibleData>().empty()) {
      auto piece = std::make_unique<game::DestructibleData>();
      piece->destroyProba = 0;
      Content().Add(std::move(piece), "tuning/piece");
      auto bonus = std::make_unique<game::DestructibleData>();
      bonus->destroyProba = 0;
      bonus->destroyCountInc = 0;
      bonus->extraCoins = 1;
      Content().Add(std::move(bonus), "tuning/bonus");
    }
    std::string text =
        R"({"name": "Rig", "components": [{"type": "Game.CamManager"}]}, )"
        R"({"name": "Map", "components": [{"type": "Game.MapManager"}], "children": [)";
    for (int i = 0; i < pieces + bonuses; ++i)
      text += fmt::format(
          R"({}{{"name": "Piece {}", "components": [{{"type": "Game.Destructible", )"
          R"("destructibleData": "tuning/{}", "IsTarget": {}}}]}})",
          i ? ", " : "", i, i < pieces ? "piece" : "bonus", i < targets ? "true" : "false");
    return text + "]}";
  }
  /// Burns the map's pieces, targets first, until it has counted `targets` destroyed targets and
  /// `weight` destroyed weight in all, then bonuses until it has paid `extraCoins` extra.
  static void BurnTo(game::MapManager& map, int targets, int weight, int extraCoins = 0) {
    using State = game::Destructible::DESTRUCTIBLE_STATE;
    int burnedTargets = 0, burned = 0;
    for (const Ref<game::Destructible>& piece : map.Destructibles()) {
      const bool done = piece->State() == State::BURNED;
      const int inc = piece->Data()->destroyCountInc;
      burned += done ? inc : 0;
      burnedTargets += done && piece->IsTarget ? inc : 0;
    }
    for (const Ref<game::Destructible>& piece : map.Destructibles()) {
      if (piece->State() == State::BURNED) continue;
      const int inc = piece->Data()->destroyCountInc;
      const bool take = inc == 0          ? map.ExtraCoins() < extraCoins
                        : piece->IsTarget ? burnedTargets < targets
                                          : burned - burnedTargets < weight - targets;
      if (!take) continue;
      piece->UpdateState(State::BURNED);
      burned += inc;
      burnedTargets += piece->IsTarget ? inc : 0;
    }
  }

  void StepSeconds(double seconds) { engine->StepFrames(static_cast<int>(seconds * 60 + 0.5)); }

  TempDir data;
  std::optional<Engine> engine;
  std::map<std::string, std::string> scenes;  ///< Scene texts by name.
  std::vector<std::string> problems;          ///< Warnings and errors logged.
};

}  // namespace cf::test
