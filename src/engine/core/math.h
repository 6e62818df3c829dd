#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cf {

// Space: Y up, Z forward, X right; angles in degrees; Euler angles apply Z, then X, then Y.

inline constexpr glm::vec3 kRight{1, 0, 0};
inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kForward{0, 0, 1};

/// The rotation of Euler angles in degrees, applied Z, then X, then Y.
glm::quat QuaternionFromEuler(glm::vec3 degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation.
glm::vec3 EulerFromQuaternion(const glm::quat& rotation);

}  // namespace cf
