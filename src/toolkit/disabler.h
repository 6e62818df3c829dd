#pragma once

#include "engine/scene/component.h"

namespace cf {

/// Removes its object, when it is created, on a platform where it should not show. Only the flag
/// of the platform the game runs on counts; a desktop has none, and keeps the object.
class Disabler final : public Component {
 public:
  static void Describe(TypeBuilder<Disabler>& type);

  bool showOnIOS = false;
  bool showOnAndroid = false;
  bool showOnWebGL = false;

 protected:
  void OnCreate() override;
};

}  // namespace cf
