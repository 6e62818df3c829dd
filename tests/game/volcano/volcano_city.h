/*
 * Builds a small running game world around one volcano, in memory, and hands it to the tests ready
 * to step. The constructor registers the component types, adds default-made tuning assets under
 * test paths, loads the city from the JSON text and runs one frame. After that the game advances
 * as a test steps the engine, so a wait can be checked just before and just after it is due. Tests
 * reach the scene through the volcano and a few lookups, and errors logged on the way collect in a
 * list they can check.
 */
#pragma once

// A small city with a volcano on a stepped clock: the flow, the camera rig, a ground on the
// Ground layer, and the volcano with its smoke, eruption, main flow, crater levels and boosts.
// Its tuning is made here, so that the tests read their numbers from this file alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/engine.h"
#include "engine/particles/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/render/material.h"
#include "engine/render/register_types.h"
#include "engine/render/shader.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "framework/register_types.h"
#include "game/lava/lava_data.h"
#include "game/lava/lava_input_manager.h"
#include "game/lava/particle_system_controller.h"
#include "game/register_types.h"
#include "game/volcano/boost_data.h"
#include "game/volcano/system_controllers.h"
#include "game/volcano/volcano.h"
#include "game/volcano/volcano_data.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "startup/register_types.h"
#include "toolkit/register_types.h"

namespace cf::test {

// The tests count on these numbers. The ground box is centred at -0.5 and 1 high, so its top lies
// at y 0. Low and High stand at 8 and 11, the two ends of the lava's rise. The model's scale of 2
// makes a bump peak at 2.2. The main flow emits nothing by itself, has no gravity and simulates in
// world space, so tests place particles in plain world coordinates although the volcano stands at
// (30, 0, 30). A blast bursts 4 pieces that live 5 s, so two boosts a frame apart leave 8.
inline constexpr const char* kVolcanoCity = R"({"objects": [
  {"name": "Flow", "components": [{"type": "Drune.GameFlow", "graph": "flow/game_flow",
    "states": [{"state": 1, "name": "Home"}, {"state": 2, "name": "InGame"}, {"state": 3, "name": "GameOver"}]}]},
  {"template": "templates/camera_rig", "name": "Rig"},
  {"name": "Ground", "layer": 12,
   "components": [{"type": "Engine.BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 200]}]},
  {"name": "Input", "components": [{"type": "Game.LavaInputManager", "inputVfx": "Marker"}]},
  {"name": "Marker"},
  {"name": "Volcano", "position": [30, 0, 30],
   "components": [{"type": "Game.Volcano", "autoStart": false,
     "smokeSystem": "Volcano/Smoke", "eruption": "Volcano/Eruption", "lavaFlow": "Volcano/Lava/Flow",
     "lavaMesh": "Volcano/Crater", "lavaMeshStartTr": "Volcano/Low", "lavalMeshEndTr": "Volcano/High",
     "volcanoAsset": "Volcano/Model", "volcanoData": "test/volcano",
     "lavaSystemController": "Volcano/Lava", "explosionSystemController": "Volcano/Explosion",
     "earthquakeSystemController": "Volcano/Earthquake"}],
   "children": [
     {"name": "Model", "scale": [2, 2, 2]},
     {"name": "Crater", "position": [0, 5, 0]},
     {"name": "Low", "position": [0, 8, 0]},
     {"name": "High", "position": [0, 11, 0]},
     {"name": "Smoke", "components": [{"type": "Engine.ParticleSystem"}]},
     {"name": "Eruption", "components": [
       {"type": "Engine.ParticleSystem"}, {"type": "Game.EruptionController"}]},
     {"name": "Earthquake", "components": [
       {"type": "Engine.ParticleSystem"},
       {"type": "Game.EarthquakeSystemController", "boostData": "test/quake",
        "earthquakeParticleSystem": "Volcano/Earthquake"}]},
     {"name": "Explosion", "components": [
       {"type": "Game.ExplosionSystemController", "eruptionPower": "Volcano/Eruption",
        "camManager": "Rig/Camera", "blastEffects": ["Volcano/Explosion/Blast"]}],
      "children": [
        {"name": "Blast", "components": [{"type": "Engine.ParticleSystem",
          "main": {"duration": 0.2, "looping": false, "startLifetime": 5, "playOnAwake": false},
          "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 4}]}}]}]},
     {"name": "Lava", "components": [
       {"type": "Game.LavaSystemController", "lavaData": "test/lava_power", "boostData": "test/boost",
        "lavaMaterial": "test/lava", "braisesParticleSystem": "Volcano/Lava/Embers"}],
      "children": [
        {"name": "Flow", "components": [
          {"type": "Engine.ParticleSystem",
           "main": {"gravityModifier": 0, "simulationSpace": "World", "startLifetime": 100},
           "emission": {"rateOverTime": 0},
           "velocityOverLifetime": {"enabled": true, "speedModifier": 2}},
          {"type": "Game.LavaFlowController", "boostData": "test/boost"}]},
        {"name": "Embers", "components": [{"type": "Engine.ParticleSystem"}]},
        {"name": "Sub Lava", "components": [
          {"type": "Engine.ParticleSystem"},
          {"type": "Engine.BoxCollider"},
          {"type": "Game.TriggerSystem", "system": "Volcano/Lava/Sub Lava"}]}]}
   ]}
]})";

// A derived fixture may use `volcano` in its own constructor, since this one has loaded the city
// by then.
class VolcanoCity : public ::testing::Test {
 protected:
  explicit VolcanoCity(uint64_t seed = 3) : engine(Options(seed)) {
    // The scene text names its components by type string, so all types are registered before the
    // scene is loaded.
    TypeRegistry& types = engine.Types();
    scene::RegisterTypes(types);
    RegisterPhysicsTypes(types);
    RegisterParticleTypes(types);
    render::RegisterTypes(types);
    render::AddLoaders(engine);
    toolkit::RegisterTypes(types);
    startup::RegisterStartup(engine);
    framework::RegisterTypes(types);
    game::RegisterTypes(types);
    // Listening starts before the assets and the scene are loaded, so errors logged while loading
    // are kept too; other levels are dropped.
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    });
    // The scene refers to these by path, so they are added before it loads. The data assets keep
    // the defaults of their types, and the tests' expected times and counts follow from those.
    Assets& assets = engine.Static<Assets>();
    assets.Add(std::make_unique<game::VolcanoData>(), "test/volcano");
    assets.Add(std::make_unique<game::LavaFlowBoostData>(), "test/boost");
    assets.Add(std::make_unique<game::LavaData>(), "test/lava_power");
    assets.Add(std::make_unique<game::EarthquakeBoostData>(), "test/quake");
    auto lava = std::make_unique<Material>(assets.Load<Shader>("shaders/unlit"));
    lava->SetColor(game::LavaSystemController::kStrokeColor, kStroke);
    assets.Add(std::move(lava), "test/lava");
    // A scene of any name but "city" comes out with no objects.
    world.SetSceneSource([](World& into, SceneId id, const std::string& name) {
      ReadSceneText(into, id, name == "city" ? kVolcanoCity : R"({"objects": []})", name);
    });
    world.LoadScene("city");
    // Each test therefore begins with one frame already run.
    engine.StepFrames(1);
    volcano = world.FindObjectOfType<game::Volcano>();
  }

  // CF_ASSETS names the assets folder when it is set; otherwise "assets" is taken relative to the
  // working directory.
  static EngineOptions Options(uint64_t seed) {
    const char* assets = std::getenv("CF_ASSETS");
    return {.assetsFolder = assets ? assets : "assets", .seed = seed, .echoLog = false};
  }
  // Counts 60 frames to a second and rounds to the nearest frame: 1.4 s is 84 frames, even if the
  // product falls just short of 84, where a bare cast would lose one.
  void StepSeconds(double seconds) { engine.StepFrames(static_cast<int>(seconds * 60 + 0.5)); }
  // Goes through the volcano, so call it while the volcano lives: a test that destroys the volcano
  // places its lava first.
  Ref<ParticleSystem> Flow() { return volcano->lavaFlow->System(); }
  Ref<Material> LavaMaterial() { return engine.Static<Assets>().Load<Material>("test/lava"); }
  Ref<game::LavaFlowBoostData> Boost() {
    return engine.Static<Assets>().Load<game::LavaFlowBoostData>("test/boost");
  }
  // The state graph of the game, not the lava; tests set parameters such as HasWon on it.
  Ref<GameFlow> TheFlow() { return world.FindObjectOfType<GameFlow>(); }

  static constexpr glm::vec4 kStroke{1, 0.3f, 0, 1};

  std::vector<std::string> errors;  ///< Before the engine: its last lines may still come.
  Engine engine;
  // Taken from the engine, so it has to be declared after it.
  World& world = World::Of(engine);
  Ref<game::Volcano> volcano;
};

}  // namespace cf::test
