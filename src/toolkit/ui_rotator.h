#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace cf {

/// Spins its element at a steady speed in game time, so it stops with a time scale of 0.
class UIRotator final : public Component {
 public:
  static void Describe(TypeBuilder<UIRotator>& type);

  glm::vec3 rotationSpeed{0, 0, 180};  ///< Degrees a second about each axis (Euler angles).

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Ref<Transform> t;
};

}  // namespace cf
