#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/routine.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"

/// Interface helpers: an eased rescale, screen positions on the reference canvas, and alpha
/// setters. Main thread.
namespace cf::ExtensionMethodsUI {

/// The reference canvas, in canvas units: 1080 × 1920.
inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

/// An ease: (start, end, t) to the value at progress t.
using EasingDelegate = std::function<float(float start, float end, float t)>;

/// A routine for the caller to start: from `rt`'s local scale when it first runs to
/// `targetScale` over `speed` seconds of game time, the blend eased by `easing(0, 1, t)`, one
/// step at the end of each frame, and exactly `targetScale` at the end. Ends at once when `rt`
/// is gone.
Routine RescaleGraphicsRoutine(Ref<Transform> rt, glm::vec3 targetScale, float speed,
                               EasingDelegate easing);

/// A screen position in pixels on the reference canvas: x scales by the screen's width (by its
/// height when `heightBased`, to 1920), y by its height; z stays.
glm::vec3 GetPositionInCanvas(glm::vec3 position, bool heightBased);

/// Sets the colour's alpha, keeping red, green and blue.
void SetAlpha(Graphic& graphic, float alpha);

}  // namespace cf::ExtensionMethodsUI
