/*
 * Runs a complete start-up and compares what happened with one fixed list, from the load hooks
 * over services and injection to the first game state. The hooks, a service and a panel each write
 * to a journal as they are reached. The same resident scene is built once by code and once from
 * JSON, and both rounds must give the same list. Types, hooks and the service settings have to be
 * in place before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "startup/flow_ids.h"
#include "startup/game_state.h"
#include "startup/gameflow.h"
#include "startup/injection.h"
#include "startup/register_types.h"
#include "startup/services.h"

namespace cf {
namespace {

/// What happened during start-up, in order; one per engine.
struct Journal {
  std::vector<std::string> lines;
};
void Note(std::string line) {
  Engine::Current().Static<Journal>().lines.push_back(std::move(line));
}
// The target rate as text for the journal: "-1" while the panel is created, "60" once start-up is
// over.
std::string FrameRate() { return fmt::format("{}", Engine::Current().Time().TargetFrameRate()); }

// Succeeds at once, so the service chain never has to wait for a frame.
class Ticker final : public IService {
 public:
  static void Describe(TypeBuilder<Ticker>& type) {
    type.Named("Test.Ticker").Implements<IService>();
  }
  ServiceStatus Init() override {
    Note("service starts");
    return ServiceStatus::SUCCESS;
  }
  void Reset() override {}
};

/// Follows the game state as a screen panel does.
class Panel final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<Panel>& type) {
    type.Named("Test.Panel")
        .Base<IOCBehaviour>()
        .Field("gameManager", &Panel::gameManager, Dependency{});
  }
  // Filled by injection, which is done by the time DOInit runs.
  Ref<GameManager> gameManager;

 protected:
  void OnCreate() override {
    // The override hides the base version, so it is called explicitly to keep the base class's own
    // creation step.
    IOCBehaviour::OnCreate();
    // Records the rate here to show that the panel is created before the target rate is set.
    Note("panel created, frame rate " + FrameRate());
  }
  void DOInit() override {
    Note(gameManager ? "panel set up with the game manager" : "panel set up without it");
    // Subscribes in DOInit because the injected reference is needed. This is still early enough to
    // hear the first state, which the journal shows as its last line.
    gameManager->stateChangedEvent.Add(this, &Panel::OnState);
    // Needs the GameFlow instance to exist already, although its object is listed last in the
    // scene.
    GameFlow::Instance()->AddOnEnableStateListener(GameStates::Home, this,
                                                   [] { Note("flow enters Home"); });
  }
  void DoDestroy() override {}
  void OnState(GameManager::GAME_STATE state) {
    Note(fmt::format("panel hears state {}", static_cast<int>(state)));
  }
};

/// The resident scene, listed in an order unlike the execution order: the game manager first.
void BuildInCode(World& world, SceneId id) {
  Assets& assets = world.GetEngine().Static<Assets>();
  world.CreateObjectIn(id, "Game")->AddComponent<GameManager>();
  world.CreateObjectIn(id, "Panel")->AddComponent<Panel>();
  // The settings are fetched by name, so the test must have added "services/test" before this
  // runs.
  world.CreateObjectIn(id, "Services")
      ->AddComponent<ServicesManager>()
      ->SetSettings(assets.Load<ServicesManagerSettings>("services/test"));
  Ref<GameFlow> flow = world.CreateObjectIn(id, "Flow")->AddComponent<GameFlow>();
  flow->SetGraph(assets.Load<GameFlowGraph>("flow/game_flow"));
  // The counterpart of the three entries under "states" in the JSON scene.
  for (int state : {GameStates::Home, GameStates::InGame, GameStates::GameOver})
    flow->StateData().emplace_back(state);
}

// Describes the same four objects in the same order as BuildInCode. A change to one must be made
// in the other, or the two rounds no longer test the same scene.
constexpr std::string_view kResidentScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "Framework.GameManager"}]},
  {"name": "Panel", "components": [{"type": "Test.Panel"}]},
  {"name": "Services", "components": [{"type": "Drune.ServicesManager", "settings": "services/test"}]},
  {"name": "Flow", "components": [{"type": "Drune.GameFlow", "graph": "flow/game_flow",
                                   "states": [{"state": 1}, {"state": 2}, {"state": 3}]}]}
]})";

// Shares the signature of BuildInCode, so that the test can loop over both as function pointers.
void ReadFromJSON(World& world, SceneId id) {
  ReadSceneText(world, id, kResidentScene, "resident scene");
}

TEST(StartUp, RunsInTheEnginesOrderFromHooksToTheFirstAnnouncement) {
  const char* assetsFolder = std::getenv("CF_ASSETS");
  // Stops the test before a null pointer reaches the engine options. The real folder is needed
  // because the flow graph is loaded from it.
  ASSERT_TRUE(assetsFolder) << "run it through ctest, or set CF_ASSETS to the assets folder";
  for (auto build : {&BuildInCode, &ReadFromJSON}) {
    // Made inside the loop, so each round starts with an empty journal and no hooks left from the
    // round before.
    Engine engine({.assetsFolder = assetsFolder, .echoLog = false});
    World& world = World::Of(engine);
    scene::RegisterTypes(engine.Types());
    startup::RegisterStartup(engine);
    // The JSON scene and the service settings refer to types by name, so Ticker and Panel must be
    // registered before the load.
    engine.Types().Register<Ticker>();
    engine.Types().Register<Panel>();
    world.AddLoadHook(LoadHook::BeforeFirstScene, [] { Note("before the first scene"); });
    world.AddLoadHook(LoadHook::AfterFirstScene, [&] {
      Ref<Panel> panel = world.FindObjectOfType<Panel>();
      Note(panel->gameManager ? "after the first scene, panel injected"
                              : "after the first scene, panel not injected");
    });
    auto services = std::make_unique<ServicesManagerSettings>();
    services->servicesAssemblyNames = {"Test.Ticker"};
    services->registeredServices = {"Test.Ticker"};
    // Added from memory under the name that both versions of the scene refer to.
    engine.Static<Assets>().Add(std::move(services), "services/test");
    world.SetSceneSource([build](World& into, SceneId id, const std::string&) { build(into, id); });

    world.LoadScene("main");
    engine.StepFrames(2);
    // An extra or repeated note fails as much as a missing one. The service starts before the
    // after-scene hook, and the flow enters Home before the panel hears a state.
    EXPECT_EQ(engine.Static<Journal>().lines, (std::vector<std::string>{
                                                  "before the first scene",
                                                  "panel created, frame rate -1",
                                                  "service starts",
                                                  "after the first scene, panel injected",
                                                  "panel set up with the game manager",
                                                  "flow enters Home",
                                                  "panel hears state 0",
                                              }));
    EXPECT_EQ(FrameRate(), "60");
    // The sum is zero only if neither errors nor warnings were logged in the whole round.
    EXPECT_EQ(engine.Logger().ErrorCount() + engine.Logger().WarningCount(), 0);
  }
}

}  // namespace
}  // namespace cf
