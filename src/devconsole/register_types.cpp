/*
 * Adds the console's component types to the engine's type registry, then hands two commands to the
 * engine's console, which receives them as unique pointers. RegisterConsole registers the types
 * itself, before it touches the console.
 */
#include "devconsole/register_types.h"

#include "devconsole/console_displayer.h"
#include "devconsole/console_switch.h"
#include "devconsole/dev_console.h"
#include "devconsole/log_view_builder.h"
#include "devconsole/pellix_search_scene_object_command.h"

namespace cf::devconsole {

void RegisterTypes(TypeRegistry& types) {
  types.Register<ConsoleDisplayer>();
  types.Register<ConsoleSwitch>();
}

void RegisterConsole(Engine& engine) {
  RegisterTypes(engine.Types());
  DevConsole& console = DevConsole::Of(engine);
  console.RegisterCommand(std::make_unique<PellixSearchSceneObjectCommand>());
  console.RegisterCommand(std::make_unique<ShowLogCommand>(engine));
}

}  // namespace cf::devconsole
