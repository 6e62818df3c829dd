#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "toolkit/easings.h"

/// Counting a value to a target over time, and small vector and number helpers.
namespace cf::ValueExtension {

/// Counts from `start` to `target` over `duration` seconds of real time along `easing`, as a
/// routine on the main-thread executor that starts at the next frame update. Once a frame it
/// hands `stepAction` start + eased progress × (target - start) (truncated toward zero for
/// integers), from progress 0 on; once the time is up it hands it `target` exactly and calls
/// `finishAction`, if any. With a duration of 0 the first step hands over the target. Throws
/// ArgumentNullError("stepAction") when `stepAction` is empty. Main thread.
void IncrementTo(int start, int target, float duration, std::function<void(int)> stepAction,
                 std::function<void()> finishAction = {},
                 Easings::EasingFunctions easing = Easings::EasingFunctions::Linear);
void IncrementTo(float start, float target, float duration, std::function<void(float)> stepAction,
                 std::function<void()> finishAction = {},
                 Easings::EasingFunctions easing = Easings::EasingFunctions::Linear);
/// Vectors count their progress from 0 to 1 and hand over start + (target - start) × progress.
void IncrementTo(glm::vec2 start, glm::vec2 target, float duration,
                 std::function<void(glm::vec2)> stepAction, std::function<void()> finishAction = {},
                 Easings::EasingFunctions easing = Easings::EasingFunctions::Linear);
void IncrementTo(glm::vec3 start, glm::vec3 target, float duration,
                 std::function<void(glm::vec3)> stepAction, std::function<void()> finishAction = {},
                 Easings::EasingFunctions easing = Easings::EasingFunctions::Linear);

/// The unit vector at `degree` degrees counter-clockwise from +X.
glm::vec2 DegreeToVector2(float degree);
glm::vec2 RadianToVector2(float radian);
/// Whether |a - b| < epsilon.
bool AlmostEqual(float a, float b, float epsilon);
/// `v` turned counter-clockwise by `degrees`.
glm::vec2 Rotate(glm::vec2 v, float degrees);
/// Random(v, range, range).
glm::vec2 Random(glm::vec2 v, float range);
/// A vector drawn from the engine's random generator: x in [-|rangeX|, |rangeX|], y in
/// [-|rangeY|, |rangeY|]. `v` itself does not enter.
glm::vec2 Random(glm::vec2 v, float rangeX, float rangeY);

/// The bytes of a dash-separated hex dump ("0A-FF-10"); empty text gives none. Throws
/// std::invalid_argument for a part that is not two hexadecimal digits.
std::vector<uint8_t> ToByteArray(std::string_view text);

/// A new texture of `width` by `height` with the encoded picture `bytes` (PNG, JPEG, ...) loaded
/// into it: the picture's own size wins, and bytes that are no picture leave the empty texture.
Ref<Texture2D> ToTexture2D(std::span<const uint8_t> bytes, int width, int height);
/// A sprite, pivot in the middle, over (0, 0, width, height) of ToTexture2D's texture, cut to the
/// texture when the picture came out smaller.
Ref<Sprite> ToSprite(std::span<const uint8_t> bytes, int width, int height);

/// The smallest power of two that is at least `i`; 1 for `i` up to 1. Throws std::overflow_error
/// beyond 2^30.
int GetClosestPowerOf2(int i);

/// A rectangle (anything with x, y, width and height) scaled by `multiplier` about its centre.
template <class Rect>
Rect Rescaled(Rect rect, float multiplier) {
  const float m = multiplier;
  return Rect{rect.x + (1 - m) * rect.width / 2, rect.y + (1 - m) * rect.height / 2, rect.width * m,
              rect.height * m};
}

/// A rectangle grown by `padding` on each side.
template <class Rect>
Rect WithPadding(Rect rect, int padding) {
  const float p = static_cast<float>(padding);
  return Rect{rect.x - p, rect.y - p, rect.width + 2 * p, rect.height + 2 * p};
}

}  // namespace cf::ValueExtension
