#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "toolkit/engine_events.h"

namespace cf {

/// Lets the staff console open on staff devices only: at creation, and again when a user logs
/// in, it tells whether the console may open through `OnActivateConsoleEvent`, which scene data
/// wires to the console (ConsoleSwitch.SetConsoleEnabled).
class ConsoleDisplayer : public Component {
 public:
  static void Describe(TypeBuilder<ConsoleDisplayer>& type);

  /// Bound in scene data to the login: lets the console open when that user is staff.
  void OnUserLoggedIn(std::string userId);
  /// Whether `userId` may open the console: whether the device or that account is staff.
  virtual bool IsUserAllowed(std::string_view userId);
  /// Raises `OnActivateConsoleEvent` with `flag`.
  void Enable(bool flag);
  /// Bound in scene data; builds whose console opens by itself have nothing to do here.
  void OpenConsole();

  EngineBoolEvent OnActivateConsoleEvent;

 protected:
  void OnCreate() override;
};

}  // namespace cf
