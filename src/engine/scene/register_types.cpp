/*
 * Adds four scene types to the registry in which the scene loader looks types up.
 */
#include "engine/scene/register_types.h"

#include "engine/scene/template.h"

namespace cf::scene {

void RegisterTypes(TypeRegistry& types) {
  types.Register<SceneObject>();
  types.Register<Component>();
  types.Register<Transform>();
  types.Register<Template>();
}

}  // namespace cf::scene
