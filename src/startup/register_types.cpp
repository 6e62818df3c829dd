#include "startup/register_types.h"

#include "engine/scene/world.h"
#include "startup/game_state.h"
#include "startup/injection.h"

namespace cf {

void RegisterTypes(TypeRegistry& types) {
  types.Register<IOCContainer>();
  types.Register<IOCBehaviour>();
  GameManager::DescribeEnums(types);
  types.Register<ITypeLookable>();
  types.Register<TypeLookup>();
  types.Register<GameManager>();
}

void RegisterStartup(Engine& engine, StartupOptions) {
  RegisterTypes(engine.Types());
  World& world = World::Of(engine);
  world.AddLoadHook(LoadHook::BeforeFirstScene, [&world] { Injection::FeedDependencies(world); });
}

}  // namespace cf
