#pragma once

#include <glm/vec3.hpp>

#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace cf {

/// Hands a renderer's shader a light direction at its first frame, as the vector "_LightDir" of
/// that renderer alone: (x, y, 0, 0), the z component not passed. `light` is kept for content
/// and not read.
class LightDirForwarder final : public Component {
 public:
  static void Describe(TypeBuilder<LightDirForwarder>& type);

  Ref<Renderer> renderer;
  glm::vec3 lightDir{0};
  Ref<Light> light;

 protected:
  void OnFirstFrame() override;
};

}  // namespace cf
