/*
 * Gives each test a fresh engine whose world already has a running game flow, plus helpers that
 * build the scene piece by piece. The constructor registers the component types, makes the shared
 * lava data and materials, enters the flow at InGame and runs one frame. A test then takes tuning
 * values from Data, passes them to Building, may aim particles at the result with Lava, and moves
 * time on through Frames. State changes raised once a building is finished go into one shared log,
 * which tests compare as a whole.
 */
#pragma once

// A flat stretch of city for the destruction tests: boxes for buildings on a stepped clock of
// 64 frames a second (so that every duration below is a whole number of frames), a game flow in
// play, real lava particle systems, and a log of every state change heard.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_types.h"
#include "engine/scene/register_types.h"
#include "engine/ui/register_types.h"
#include "framework/register_types.h"
#include "game/destruction/burn_building_effect.h"
#include "game/destruction/destructible.h"
#include "game/register_types.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "startup/register_types.h"
#include "support/temp_dir.h"

namespace cf::game::test {

using State = Destructible::DESTRUCTIBLE_STATE;

inline std::string Name(State state) {
  // Indexed by the state's numeric value, so the order has to match the enum's, with NONE at 0. A
  // state added there without a name here would shift the names or read past the end.
  static const char* const names[] = {"NONE",   "ALIVE",     "EXPLODE", "BURNING",
                                      "BURNED", "DESTROYED", "PUSHED"};
  return names[static_cast<int>(state)];
}

struct DestructionTest : ::testing::Test {
  // A power of two, so the step is exact in binary and sums of frames carry no rounding: 16 × 1/64
  // is exactly 0.25 s.
  static constexpr double kFrame = 1.0 / 64;

  // Declared before the engine, which needs its path on construction and, being destroyed in
  // reverse order, is gone before the folder is.
  cf::test::TempDir ownAssets;  ///< Assets of the test's own, beside the shipped ones.
  Engine engine{EngineOptions{.assetsFolder = AssetsFolder(),
                              .generatedAssetsFolder = ownAssets.Path(),
                              .seed = 11,
                              .echoLog = false}};
  World& world = World::Of(engine);
  Assets& assets = engine.Static<Assets>();
  Ref<LavaData> lava;
  Ref<Material> aliveMat, burnedMat;
  Ref<GameFlow> flow;
  std::vector<std::string> heard;  ///< "name STATE", in order.

  static std::string AssetsFolder() {
    const char* folder = std::getenv("CF_ASSETS");
    return folder ? folder : "assets";
  }

  DestructionTest() {
    assets::RegisterTypes(engine.Types());
    scene::RegisterTypes(engine.Types());
    render::RegisterTypes(engine.Types());
    ui::RegisterTypes(engine.Types());
    RegisterPhysicsTypes(engine.Types());
    RegisterParticleTypes(engine.Types());
    startup::RegisterStartup(engine);
    framework::RegisterTypes(engine.Types());
    game::RegisterTypes(engine.Types());
    // The fixed step equals the frame, so physics and frame-driven code advance at the same rate.
    engine.Time().SetFixedDeltaTime(static_cast<float>(kFrame));
    lava = assets.Create<LavaData>();
    aliveMat = assets.Create<Material>();
    aliveMat->SetColor("_EmissionColor", {0, 0, 0, 1});
    burnedMat = assets.Create<Material>();
    // Red of 0.1 against the alive material's 0 lets a test tell the two materials apart by
    // emission alone.
    burnedMat->SetColor("_EmissionColor", {0.1f, 0, 0, 1});

    Ref<SceneObject> flowObject = world.CreateObject("Flow");
    // Inactive until the graph, the entry state and its data are set, so activation finds them all
    // in place.
    flowObject->SetActive(false);
    flow = flowObject->AddComponent<GameFlow>();
    flow->SetGraph(assets.Load<GameFlowGraph>("flow/game_flow"));
    flow->SetEntryState(GameStates::InGame);
    flow->StateData().emplace_back(GameStates::InGame);
    flowObject->SetActive(true);
    Frames(1);
  }

  /// Writes an asset of the test's own at `path` (with ".json").
  void WriteAsset(const std::string& path, const std::string& text) {
    const std::filesystem::path file = ownAssets / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a caller loads the asset.
    std::ofstream(file) << text;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
  }

  // Each call makes a new asset, so a test can retune one building without touching the others.
  Ref<DestructibleData> Data(int32_t hp) {
    Ref<DestructibleData> data = assets.Create<DestructibleData>();
    data->hp = hp;
    data->explosionTime = 0.25f;  // 16 frames
    data->burnTime = 0.25f;
    data->propagationTime = 0.5f;  // 32 frames
    // Chance plays no part by default; a test that wants a collapse or a push raises the value to
    // 100.
    data->destroyProba = 0;
    data->pushProba = 0;
    return data;
  }

  /// A box of `size` standing on the ground at (x, z), drawn with the alive material, heard.
  Ref<Destructible> Building(const std::string& name, glm::vec2 at, glm::vec3 size,
                             Ref<DestructibleData> data, bool loose = false) {
    Ref<SceneObject> object = world.CreateObject(name);
    object->SetActive(false);
    // Half the height up puts the base at y = 0: a box 4 high has its centre at 2 and its roof at
    // 4, just below lava placed at 4.1.
    object->GetTransform().SetPosition({at.x, size.y / 2, at.y});
    object->AddComponent<BoxCollider>()->SetSize(size);
    object->AddComponent<MeshFilter>();
    object->AddComponent<MeshRenderer>()->SetMaterial(aliveMat);
    if (loose) object->AddComponent<Rigidbody>()->SetUseGravity(false);
    Ref<BurnBuildingEffect> flames = object->AddComponent<BurnBuildingEffect>();
    Ref<Destructible> destructible = object->AddComponent<Destructible>();
    destructible->destructibleData = data;
    destructible->lavaData = lava;
    destructible->aliveMat = aliveMat;
    destructible->burnedMat = burnedMat;
    if (loose) destructible->rb = object->GetComponent<Rigidbody>();
    World::Author(*flames);
    World::Author(*destructible);
    object->SetActive(true);
    // Added after activation, so a change raised while the object starts up is not in the log.
    destructible->stateChangedEvent.Add(this, [this](Destructible& d, State state) {
      heard.push_back(d.Owner().Name() + " " + Name(state));
    });
    return destructible;
  }

  /// A lava system of particles of `size` at `at`, moving at `velocity` and falling.
  Ref<ParticleSystem> Lava(std::vector<glm::vec3> at, float size, glm::vec3 velocity = {0, 0, 0}) {
    Ref<ParticleSystem> system = world.CreateObject("Lava")->AddComponent<ParticleSystem>();
    system->Main().simulationSpace = SimulationSpace::World;
    system->Main().startSize = size;
    system->Main().playOnAwake = false;
    system->Main().gravityModifier = 1;
    // With emission off, only the particles handed over below exist, and a test knows exactly what
    // can hit.
    system->Emission().enabled = false;
    system->Collision().enabled = true;
    system->Collision().bounce = 0;
    system->Collision().sendCollisionMessages = true;
    std::vector<Particle> particles;
    for (glm::vec3 position : at) {
      Particle particle;
      particle.position = position;
      particle.velocity = velocity;
      // 1000 s outlasts the tests by far, so no particle expires in the middle of a count.
      particle.startLifetime = particle.remainingLifetime = 1000;
      particle.startSize = size;
      particles.push_back(particle);
    }
    system->SetParticles(particles);
    return system;
  }

  // Asked of the renderer, not the material: at the end of the flash green reads 1 here, though
  // the renderer still holds aliveMat, whose own green is 0.
  glm::vec4 Emission(const Destructible& destructible) {
    return destructible.GetComponent<MeshRenderer>()->GetColor("_EmissionColor");
  }
  Ref<Material> Look(const Destructible& destructible) {
    return destructible.GetComponent<MeshRenderer>()->GetMaterial();
  }
};

}  // namespace cf::game::test
