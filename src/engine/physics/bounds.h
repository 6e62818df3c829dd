#pragma once

#include <glm/glm.hpp>

namespace cf {

/// An axis-aligned box in world space, as a centre and half sizes.
struct Bounds {
  glm::vec3 center{0};
  glm::vec3 extents{0};  ///< Half the size on each axis; never negative.

  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }
  bool Contains(glm::vec3 point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
  }
  bool Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), extents + other.extents));
  }
  /// The nearest point of the box to `point` (the point itself when inside).
  glm::vec3 ClosestPoint(glm::vec3 point) const { return glm::clamp(point, Min(), Max()); }
  /// Grows to take in `point`.
  void Encapsulate(glm::vec3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
  }
};

}  // namespace cf
