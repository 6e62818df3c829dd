/*
 * Counts numbers and vectors to a target over real time, and converts angles, hex dumps and
 * encoded pictures. The number overloads of IncrementTo wrap their start and difference in a blend
 * function, and Start queues the CountTo routine with it on the main-thread executor. Vector
 * overloads go through the float one, counting 0 to 1. ToSprite builds on ToTexture2D, and both
 * hand what they make to the engine's Assets.
 */
#include "toolkit/value_extension.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "toolkit/argument_null_error.h"
#include "toolkit/main_thread_executor.h"

namespace cf::ValueExtension {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

/// The count-to routine: `blend` turns the eased progress (0 to 1) into the value handed over.
template <class V, class Blend>
Routine CountTo(V target, float duration, std::function<void(V)> step, std::function<void()> finish,
                Easings::EasingFunctions easing, Blend blend) {
  float timer = 0;
  double last = Engine::Current().Time().RealtimeSinceStartup();
  // The first pass adds no time, so a positive duration begins at progress 0 exactly.
  for (bool first = true;; first = false) {
    if (!first) {
      const double now = Engine::Current().Time().RealtimeSinceStartup();
      timer += static_cast<float>(now - last);
      last = now;
    }
    // Tested before the division below: a duration of 0 leaves the loop at once and never divides
    // by zero. The negated form also ends the count for a NaN duration, which a plain `timer >=
    // duration` would let run on.
    if (!(timer < duration)) break;
    step(blend(Easings::Interpolate(timer / duration, easing)));
    co_await NextFrame();
  }
  // Hands over the target itself, free of rounding and easing. With a duration of 1 and frames at
  // 0, 0.4, 0.8 and 1.2 s, the first three get blended values and the fourth gets the target, then
  // `finish`.
  step(target);
  if (finish) finish();
}

template <class V, class Blend>
void Start(V target, float duration, std::function<void(V)> step, std::function<void()> finish,
           Easings::EasingFunctions easing, Blend blend) {
  // Checked at the call, so that the caller gets the exception instead of the routine failing
  // later.
  if (!step) throw ArgumentNullError("stepAction");
  MainThreadExecutor::ExecuteCoroutine(
      [target, duration, step = std::move(step), finish = std::move(finish), easing, blend] {
        // CountTo takes its parameters by value, so the coroutine frame holds its own copies and
        // does not depend on this lambda or on the caller's arguments staying alive.
        return CountTo<V>(target, duration, step, finish, easing, blend);
      });
}

/// Vectors count a float from 0 to 1 and hand over the point that far along.
template <class V>
void CountVector(V start, V target, float duration, std::function<void(V)> step,
                 std::function<void()> finish, Easings::EasingFunctions easing) {
  // Start's own check cannot catch this case, because the lambda passed on below is never empty
  // even when `step` is.
  if (!step) throw ArgumentNullError("stepAction");
  IncrementTo(
      0.0f, 1.0f, duration,
      [start, target, step = std::move(step)](float value) {
        step(start + (target - start) * value);
      },
      std::move(finish), easing);
}

}  // namespace

void IncrementTo(int start, int target, float duration, std::function<void(int)> stepAction,
                 std::function<void()> finishAction, Easings::EasingFunctions easing) {
  // The blend works in float, so integers beyond 2^24 may be rounded on the way; the last step
  // still hands over the int `target` unchanged.
  const float initial = static_cast<float>(start);
  const float difference = static_cast<float>(target) - initial;
  Start(target, duration, std::move(stepAction), std::move(finishAction), easing,
        [initial, difference](float eased) {
          // From 10 to 20 at eased progress 0.25 this is 12.5, handed over as 12.
          return static_cast<int>(initial + eased * difference);
        });
}

void IncrementTo(float start, float target, float duration, std::function<void(float)> stepAction,
                 std::function<void()> finishAction, Easings::EasingFunctions easing) {
  const float difference = target - start;
  Start(target, duration, std::move(stepAction), std::move(finishAction), easing,
        [start, difference](float eased) { return start + eased * difference; });
}

void IncrementTo(glm::vec2 start, glm::vec2 target, float duration,
                 std::function<void(glm::vec2)> stepAction, std::function<void()> finishAction,
                 Easings::EasingFunctions easing) {
  CountVector(start, target, duration, std::move(stepAction), std::move(finishAction), easing);
}

void IncrementTo(glm::vec3 start, glm::vec3 target, float duration,
                 std::function<void(glm::vec3)> stepAction, std::function<void()> finishAction,
                 Easings::EasingFunctions easing) {
  CountVector(start, target, duration, std::move(stepAction), std::move(finishAction), easing);
}

glm::vec2 DegreeToVector2(float degree) { return RadianToVector2(degree * kDegreesToRadians); }

glm::vec2 RadianToVector2(float radian) { return {std::cos(radian), std::sin(radian)}; }

bool AlmostEqual(float a, float b, float epsilon) { return std::fabs(a - b) < epsilon; }

glm::vec2 Rotate(glm::vec2 v, float degrees) {
  const float radians = degrees * kDegreesToRadians;
  const float sin = std::sin(radians), cos = std::cos(radians);
  return {v.x * cos - v.y * sin, v.x * sin + v.y * cos};
}

glm::vec2 Random(glm::vec2 v, float range) { return Random(v, range, range); }

glm::vec2 Random(glm::vec2, float rangeX, float rangeY) {
  cf::Random& random = Engine::Current().Rand();
  // Absolute values keep the lower bound at or below the upper one: a range of -3 draws from [-3,
  // 3].
  const float x = std::fabs(rangeX), y = std::fabs(rangeY);
  const float drawnX = random.Range(-x, x);
  return {drawnX, random.Range(-y, y)};
}

std::vector<uint8_t> ToByteArray(std::string_view text) {
  std::vector<uint8_t> bytes;
  if (text.empty()) return bytes;
  // Ends only at a part with no dash after it, so a trailing dash leaves an empty last part, which
  // throws: "0A-" is refused.
  for (size_t at = 0;;) {
    const size_t dash = text.find('-', at);
    const std::string_view part =
        text.substr(at, dash == std::string_view::npos ? dash : dash - at);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value, 16);
    // from_chars stops quietly at the first character it cannot use, so "0G" parses as 0 and only
    // the end test refuses it. The length test refuses "A" and "0AF", which parse in full.
    if (part.size() != 2 || error != std::errc() || end != part.data() + part.size())
      throw std::invalid_argument("not a byte of a hex dump: '" + std::string(part) + "'");
    bytes.push_back(static_cast<uint8_t>(value));
    if (dash == std::string_view::npos) return bytes;
    at = dash + 1;
  }
}

int GetClosestPowerOf2(int i) {
  // Keeps the doubling below from overflowing int. For 5, `power` runs 1, 2, 4, 8 and stops at 8.
  if (i > (1 << 30)) throw std::overflow_error("no power of two above 2^30 fits an int");
  int power = 1;
  while (power < i) power *= 2;
  return power;
}

Ref<Texture2D> ToTexture2D(std::span<const uint8_t> bytes, int width, int height) {
  auto texture = std::make_unique<Texture2D>(std::max(width, 0), std::max(height, 0));
  texture->LoadImage(bytes);  // no picture: the empty texture stays
  return Engine::Current().Static<Assets>().Add(std::move(texture));
}

Ref<Sprite> ToSprite(std::span<const uint8_t> bytes, int width, int height) {
  const Ref<Texture2D> texture = ToTexture2D(bytes, width, height);
  // The texture may have the picture's size instead of the one asked for: width 200 over a picture
  // 128 wide gives a rectangle 128 wide, and a negative width gives 0.
  const Rect rect{0, 0, static_cast<float>(std::clamp(width, 0, texture->Width())),
                  static_cast<float>(std::clamp(height, 0, texture->Height()))};
  return Engine::Current().Static<Assets>().Add(std::make_unique<Sprite>(texture, rect));
}

}  // namespace cf::ValueExtension
