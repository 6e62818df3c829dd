#pragma once

#include "engine/scene/component.h"

namespace cf {

/// The staff console's handle in scene data: an event wired to `SetConsoleEnabled` lets staff
/// open the console, or not.
class ConsoleSwitch : public Component {
 public:
  static void Describe(TypeBuilder<ConsoleSwitch>& type);

  /// Lets the console open (with the backquote key or a three-finger tap), or closes it and
  /// keeps it shut.
  void SetConsoleEnabled(bool enabled);
};

}  // namespace cf
