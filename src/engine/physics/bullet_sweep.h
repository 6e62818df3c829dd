#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>

namespace cf {

class PhysicsWorld;

/// For benchmarks only: sweeps a ball of `radius` along each segment from[i] to to[i] through the
/// world's colliders with one plain sweep of the physics library each, as one would per particle
/// without a grid of one's own, and returns how many segments met something.
int SweepSpheresWithBullet(PhysicsWorld& world, std::span<const glm::vec3> from,
                           std::span<const glm::vec3> to, float radius, uint32_t layerMask);

}  // namespace cf
