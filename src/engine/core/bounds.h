#pragma once

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace cf {

/// An axis-aligned box: its centre and half its size, in the space of whoever holds it.
struct Bounds {
  glm::vec3 center{0};
  glm::vec3 extents{0};  ///< Half the size on each axis; never negative.

  static void Describe(TypeBuilder<Bounds>& type);

  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }

  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }

  /// Grows to take in `point`.
  void Encapsulate(glm::vec3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
  }
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
  }
  bool Contains(glm::vec3 point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
  }
  bool Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), extents + other.extents));
  }
  /// The box around this one carried through `matrix` (an affine transform).
  Bounds Transformed(const glm::mat4& matrix) const {
    const glm::vec3 newCenter = glm::vec3(matrix * glm::vec4(center, 1));
    glm::vec3 newExtents{0};
    for (int axis = 0; axis < 3; ++axis)
      newExtents += glm::abs(glm::vec3(matrix[axis])) * extents[axis];
    return {newCenter, newExtents};
  }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace cf
