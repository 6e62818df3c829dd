#include "devconsole/console_displayer.h"

#include "startup/staff.h"

namespace cf {

void ConsoleDisplayer::Describe(TypeBuilder<ConsoleDisplayer>& type) {
  type.Named("Drune.Console.ConsoleDisplayer")
      .Base<Component>()
      .Field("OnActivateConsoleEvent", &ConsoleDisplayer::OnActivateConsoleEvent)
      .Method("OnUserLoggedIn", &ConsoleDisplayer::OnUserLoggedIn)
      .Method("Enable", &ConsoleDisplayer::Enable)
      .Method("OpenConsole", &ConsoleDisplayer::OpenConsole);
}

void ConsoleDisplayer::OnCreate() { Enable(IsUserAllowed("")); }

void ConsoleDisplayer::OnUserLoggedIn(std::string userId) { Enable(IsUserAllowed(userId)); }

bool ConsoleDisplayer::IsUserAllowed(std::string_view userId) {
  return PellixerChecker::IsPellixer(userId);
}

void ConsoleDisplayer::Enable(bool flag) { OnActivateConsoleEvent.Invoke(flag); }

void ConsoleDisplayer::OpenConsole() {
  Engine::Current().Logger().Error("Console: Need flag 'DebugLog' to enable the in-game console!");
}

}  // namespace cf
