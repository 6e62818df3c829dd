/*
 * Opens the object search in the console, reusing one view, so its query and folded scenes last
 * between runs.
 */
#include "devconsole/pellix_search_scene_object_command.h"

#include "devconsole/dev_console.h"

namespace cf {

void PellixSearchSceneObjectCommand::Execute(DevConsole& console) {
  if (!_pllxViewBuilder) _pllxViewBuilder = std::make_shared<PellixSearchSceneObjectViewBuilder>();
  KeepConsoleOpen();
  console.PushView(_pllxViewBuilder);
}

}  // namespace cf
