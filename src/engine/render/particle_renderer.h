#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"

namespace cf {

/// Draws the particles of the ParticleSystem on its object as squares facing the camera, each
/// its current size across and in its current colour times the material's.
class ParticleRenderer final : public Renderer {
 public:
  static void Describe(TypeBuilder<ParticleRenderer>& type);
  ParticleRenderer() { castShadows = receiveShadows = false; }

  Bounds WorldBounds() const override;
  void GatherDraws(const Camera& camera, std::vector<DrawItem>& into) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Quad {
    glm::vec3 position;  ///< World space.
    float size;
    glm::vec4 color;
  };
  /// The living particles as they are drawn.
  const std::vector<Quad>& Read() const;

  Ref<Mesh> quads;
  mutable Ref<ParticleSystem> system;  ///< Found on first use.
  mutable std::vector<Particle> particles;
  mutable std::vector<Quad> read;
};

}  // namespace cf
