#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/renderer.h"

namespace cf {

/// One particle as it is drawn: a square facing the camera.
struct ParticleQuad {
  glm::vec3 position{0};
  float size = 1;  ///< Width of the square, in world units.
  glm::vec4 color{1};
  float rotation = 0;  ///< Degrees, about the view axis.
};

/// What a particle system shows of itself to be drawn. A component on the same object that
/// implements it is what the object's ParticleRenderer draws.
class ParticleSource {
 public:
  virtual ~ParticleSource() = default;
  /// Replaces `into` with the living particles.
  virtual void ReadParticles(std::vector<ParticleQuad>& into) const = 0;
  /// Whether the positions are in world space (else in the object's space).
  virtual bool SimulatesInWorldSpace() const { return true; }
};

/// Draws the particles of the ParticleSource on its object, as squares facing the camera with the
/// material's texture (or the shader's own shape) in the particle's colour.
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
  const ParticleSource* Source() const;
  /// The particles in world space.
  const std::vector<ParticleQuad>& Read() const;

  Ref<Mesh> quads;
  mutable std::vector<ParticleQuad> particles;
};

}  // namespace cf
