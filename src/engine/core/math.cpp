#include "engine/core/math.h"

#include <cmath>

namespace cf {

glm::quat QuaternionFromEuler(glm::vec3 degrees) {
  const glm::vec3 radians = glm::radians(degrees);
  return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) *
         glm::angleAxis(radians.z, kForward);
}

glm::vec3 EulerFromQuaternion(const glm::quat& rotation) {
  // With M = Ry Rx Rz: M[1][2] = -sin x, M[0][2] = sin y cos x, M[2][2] = cos y cos x,
  // M[1][0] = cos x sin z, M[1][1] = cos x cos z. glm indexes matrices by column first.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&](int row, int column) { return m[column][row]; };
  const float sinX = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sinX), y, z;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    degrees[i] = std::fmod(degrees[i], 360.0f);
    if (degrees[i] < 0) degrees[i] += 360.0f;
    if (degrees[i] >= 359.9995f) degrees[i] = 0;
  }
  return degrees;
}

}  // namespace cf
