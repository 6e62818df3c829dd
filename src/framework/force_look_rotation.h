#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/world.h"

namespace cf {

/// Holds its object's forward axis along a fixed world direction after each frame's updates,
/// whatever its parent does. A zero direction leaves the rotation alone.
class ForceLookRotation final : public Component {
 public:
  static void Describe(TypeBuilder<ForceLookRotation>& type);

  glm::vec3 WorldDirection{0, 0, 1};

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  Ref<Transform> lookTransform;
};

}  // namespace cf
