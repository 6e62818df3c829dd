/*
 * Wires the persistence library into an engine: reflected types first, then the cache's JSON side,
 * and last a hook that defers DataCache::Start.
 */
#include "persistence/register_types.h"

#include "engine/scene/world.h"
#include "persistence/data_cache.h"
#include "persistence/static_data_store.h"

namespace cf::persistence {

void RegisterTypes(TypeRegistry& types) {
  types.Enum<TIME_UNIT>("Pellix.TIME_UNIT")
      .Value("Milliseconds", TIME_UNIT::Milliseconds)
      .Value("Seconds", TIME_UNIT::Seconds)
      .Value("Minutes", TIME_UNIT::Minutes)
      .Value("Hours", TIME_UNIT::Hours)
      .Value("Days", TIME_UNIT::Days)
      .Value("Months", TIME_UNIT::Months);
  types.Register<DruneStaticData>();
}

}  // namespace cf::persistence

namespace cf {

void RegisterPersistence(Engine& engine) {
  persistence::RegisterTypes(engine.Types());
  // Creates the cache's JSON state, whose constructor throws std::logic_error off the main thread;
  // later calls from other threads find it already made.
  DataCache::LoadKeysToRemove();  // here on the main thread, so that any thread may cache
  World::Of(engine).AddLoadHook(LoadHook::AfterFirstScene, [] { DataCache::Start(); });
}

}  // namespace cf
