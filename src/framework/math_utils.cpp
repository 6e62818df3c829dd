/*
 * Small stateless helpers for signs, decimals and directions; the Transform form of isInFront
 * hands its positions and forward vector to the vector form.
 */
#include "framework/math_utils.h"

#include <cmath>
#include <glm/glm.hpp>

namespace cf::MathUtils {

float GetSign(float v) { return v / std::fabs(v); }

float Round(float v, int n) {
  float factor = 1;
  for (int i = 0; i < n; ++i) factor *= 10;
  return std::trunc(factor * v) / factor;
}

glm::vec3 Round(glm::vec3 vector, int n) {
  return {Round(vector.x, n), Round(vector.y, n), Round(vector.z, n)};
}

bool isInFront(const Transform& transform, const Transform& other) {
  return isInFront(transform.Position(), transform.Forward(), other.Position());
}

bool isInFront(glm::vec3 position, glm::vec3 forward, glm::vec3 otherPosition) {
  const glm::vec3 offset = otherPosition - position;
  // Normalizing a zero vector would divide by zero.
  if (offset == glm::vec3(0)) return false;
  // Strictly greater, so a point exactly to the side is not in front.
  return glm::dot(forward, glm::normalize(offset)) > 0;
}

}  // namespace cf::MathUtils
