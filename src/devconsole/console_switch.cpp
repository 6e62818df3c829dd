/*
 * Passes the flag from an event wired in scene data on to the console of the current engine, and
 * registers the method for that.
 */
#include "devconsole/console_switch.h"

#include "devconsole/dev_console.h"

namespace cf {

void ConsoleSwitch::Describe(TypeBuilder<ConsoleSwitch>& type) {
  type.Named("Drune.Console.ConsoleSwitch")
      .Base<Component>()
      .Method("SetConsoleEnabled", &ConsoleSwitch::SetConsoleEnabled);
}

void ConsoleSwitch::SetConsoleEnabled(bool enabled) {
  DevConsole::Of(Engine::Current()).SetAllowed(enabled);
}

}  // namespace cf
