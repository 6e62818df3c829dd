#pragma once

#include <glm/vec3.hpp>

#include "engine/animation/tween_handle.h"
#include "engine/scene/transform.h"

namespace cf::TweenHelper {

/// A quick bump of the local scale: to rest × `bumpScale` in 0.03 s, then back to rest in
/// 0.07 s, as one sequence of the tween manager that ends with the transform. The rest scale is
/// the current one, or the one given.
SequenceHandle BumpTween(Transform& toBump, float bumpScale);
SequenceHandle BumpTween(Transform& toBump, float initialScale, float bumpScale);
SequenceHandle BumpTween(Transform& toBump, glm::vec3 initialScale, float bumpScale);

}  // namespace cf::TweenHelper
