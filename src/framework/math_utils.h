#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/transform.h"

/// Signs, truncating rounding and front tests.
namespace cf::MathUtils {

/// v / |v|: 1 or -1, NaN for 0.
float GetSign(float v);
/// `v` cut to `n` decimals, toward zero: Round(1.239, 2) is 1.23 and Round(-1.239, 2) is -1.23.
/// The factor 10^n is a float, so it does not overflow for many decimals; n of 0 or less cuts
/// to a whole number.
float Round(float v, int n);
/// Each component so.
glm::vec3 Round(glm::vec3 vector, int n);

/// Whether `other` lies ahead of `transform`: the forward direction and the direction to it make
/// an acute angle. False when both stand at one place.
bool isInFront(const Transform& transform, const Transform& other);
bool isInFront(glm::vec3 position, glm::vec3 forward, glm::vec3 otherPosition);

}  // namespace cf::MathUtils
