/*
 * Connects the start-up library to an engine: it registers the reflected types and adds two load
 * hooks to the world, the injection set-up before the first scene and the staff check after it.
 */
#include "startup/register_types.h"

#include "engine/scene/world.h"
#include "startup/flow_buttons.h"
#include "startup/game_state.h"
#include "startup/gameflow.h"
#include "startup/injection.h"
#include "startup/services.h"
#include "startup/staff.h"

namespace cf::startup {

void RegisterTypes(TypeRegistry& types) {
  types.Register<IOCContainer>();
  types.Register<IOCBehaviour>();
  GameManager::DescribeEnums(types);
  types.Register<ITypeLookable>();
  types.Register<TypeLookup>();
  types.Register<GameManager>();
  DescribeFlowEnums(types);
  types.Register<GameFlowParameter>();
  types.Register<GameTransitionCondition>();
  types.Register<GameState>();
  types.Register<GameTransition>();
  types.Register<GameFlowGraph>();
  types.Register<GameStateData>();
  types.Register<GameFlow>();
  types.Register<SetGameFlowParameter>();
  types.Register<SetGameStateButton>();
  types.Register<IService>();
  types.Register<IServiceAsync>();
  types.Register<ServicesManagerSettings>();
  types.Register<ServicesManager>();
  types.Register<IsPellixerAsset>();
}

void RegisterStartup(Engine& engine, StartupOptions options) {
  // The types come first, as the scene-load pass looks up IOCContainer in the registry when it
  // makes the container.
  RegisterTypes(engine.Types());
  PellixerChecker::SetPellixerGameAccounts(std::move(options.staffAccounts));
  World& world = World::Of(engine);
  // Runs before the first scene so that the pass is subscribed in time to hear of that scene's
  // load.
  world.AddLoadHook(LoadHook::BeforeFirstScene,
                    [&world] { Bootstrapper::FeedDependencies(world); });
  world.AddLoadHook(LoadHook::AfterFirstScene, [] { PellixerChecker::OnGameStartStatic(); });
}

}  // namespace cf::startup
