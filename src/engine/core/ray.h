#pragma once

#include <glm/glm.hpp>

namespace cf {

/// A half-line in world space: where it starts and the unit direction it runs in.
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace cf
