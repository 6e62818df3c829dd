#pragma once

#include "engine/scene/component.h"

namespace cf {

/// Ends the program at the end of the frame when `Quit` is called, for interface buttons to bind.
class QuitAction final : public Component {
 public:
  static void Describe(TypeBuilder<QuitAction>& type);
  void Quit();
};

}  // namespace cf
