#include "startup/register_types.h"

#include "engine/scene/world.h"
#include "startup/flow_buttons.h"
#include "startup/game_state.h"
#include "startup/gameflow.h"
#include "startup/injection.h"
#include "startup/services.h"

namespace cf {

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
}

void RegisterStartup(Engine& engine, StartupOptions) {
  RegisterTypes(engine.Types());
  World& world = World::Of(engine);
  world.AddLoadHook(LoadHook::BeforeFirstScene, [&world] { Injection::FeedDependencies(world); });
}

}  // namespace cf
