/*
 * Exposes Quit to the type registry as App.QuitAction and passes the call to the current engine,
 * which ends main's loop.
 */
#include "app/quit_action.h"

#include "engine/core/engine.h"

namespace cf {

void QuitAction::Describe(TypeBuilder<QuitAction>& type) {
  type.Named("App.QuitAction").Base<Component>().Method("Quit", &QuitAction::Quit);
}

void QuitAction::Quit() {
  Engine& engine = Engine::Current();
  engine.Logger().Info("quitting, as the interface asked");
  engine.Quit();
}

}  // namespace cf
