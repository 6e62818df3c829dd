/*
 * Answers for the singleton templates whether the engine and its world still run, and moves an
 * object to the kept scene unless it is already there.
 */
#include "toolkit/singletons.h"

namespace cf {

bool detail::SingletonsAvailable(Engine* engine) {
  if (!engine || engine->IsQuitting()) return false;
  return !World::Of(*engine).IsQuitting();
}

bool detail::LiesInKeptScene(const Component& component) {
  const Scene* scene = World::Current().GetScene(component.Owner().Scene());
  return scene && scene->buildIndex == -1;
}

void detail::KeepAcrossLoads(SceneObject& object) {
  World& world = World::Current();
  if (object.Scene() == world.KeptScene()) return;
  world.DontDestroyOnLoad(object);
}

}  // namespace cf
